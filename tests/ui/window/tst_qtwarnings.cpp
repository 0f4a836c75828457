#include "support/qtwarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <private/qqmlengine_p.h>

// The window tests' warning gate: a binding error that Qt holds back because it counts a creation
// it dropped as still in progress is reported once the window has settled (or between events,
// before its object can go), and the next one is reported at once again.

namespace {

QStringList reported;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isGateProbe(message))
        ++gateProbeReports;
    else if (type == QtWarningMsg)
        reported << message;
    else
        previousHandler(type, context, message);
}

} // namespace

class tst_qtwarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(collect); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void heldBackErrorsAreReleased()
    {
        QQmlEngine engine;
        QVERIFY(bindingErrorsAreReported(engine));
        QCOMPARE(releaseDroppedCreations(engine), 0);

        // What Qt 6.4 leaves behind when a list drops a row it was still making.
        ++QQmlEnginePrivate::get(&engine)->inProgressCreations;
        QVERIFY(!bindingErrorsAreReported(engine));
        QQmlComponent broken(&engine);
        broken.setData("import QtQml\nQtObject { property int size: notThere.length }",
                       QUrl(QStringLiteral("file:///broken.qml")));
        const std::unique_ptr<QObject> made(broken.create());
        QVERIFY(made);
        QVERIFY(reported.isEmpty());

        QCOMPARE(releaseDroppedCreations(engine), 1);
        QCOMPARE(reported.size(), 1);
        QVERIFY2(reported.first().contains(u"notThere"), qPrintable(reported.first()));
        QVERIFY(bindingErrorsAreReported(engine));
    }

    // Qt drops a held-back error with its object; an object made after a dropped creation that
    // goes before the case ends has its error reported as soon as the event loop runs, while
    // nothing is being made.
    void errorsOfObjectsThatGoAreReportedBetweenEvents_data()
    {
        QTest::addColumn<bool>("betweenEvents");
        QTest::addColumn<int>("told");
        QTest::newRow("released between events") << true << 1;
        QTest::newRow("left to Qt: lost") << false << 0;
    }
    void errorsOfObjectsThatGoAreReportedBetweenEvents()
    {
        QFETCH(bool, betweenEvents);
        QFETCH(int, told);
        reported.clear();
        QQmlEngine engine;
        if (betweenEvents)
            releaseDroppedCreationsBetweenEvents(engine);
        ++QQmlEnginePrivate::get(&engine)->inProgressCreations;
        QQmlComponent broken(&engine);
        broken.setData("import QtQml\nQtObject { property int size: notThere.length }",
                       QUrl(QStringLiteral("file:///broken.qml")));
        std::unique_ptr<QObject> made(broken.create());
        QVERIFY(made);
        QVERIFY(reported.isEmpty());
        QCoreApplication::processEvents();
        made.reset();
        QCOMPARE(releaseDroppedCreations(engine), betweenEvents ? 0 : 1);
        QCOMPARE(reported.size(), told);
        QVERIFY(bindingErrorsAreReported(engine));
    }
};

QTEST_GUILESS_MAIN(tst_qtwarnings)
#include "tst_qtwarnings.moc"
