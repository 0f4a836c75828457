#include "support/uitestsetup.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>

namespace {
QStringList messages;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << message;
}
} // namespace

// Renders every control and popup in the light and the dark theme to PNG files in the build
// folder (gallery/<page>-<theme>.png) for a person to look at. Any QML warning fails the test.
class tst_gallery : public QObject
{
    Q_OBJECT

private slots:
    void componentsCompile();
    void renderPages();
};

// Every file of the component library compiles, the ones the gallery does not show included.
void tst_gallery::componentsCompile()
{
    QQmlApplicationEngine engine;
    uiTestSetup::prepare(&engine);
    const QDir folder(QStringLiteral(":/ui/Components"));
    const QStringList files = folder.entryList({QStringLiteral("*.qml")});
    QVERIFY(files.size() > 40);
    for (const QString &file : files) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/ui/Components/") + file));
        QVERIFY2(component.isReady(), qPrintable(file + ": " + component.errorString()));
    }
}

void tst_gallery::renderPages()
{
    qInstallMessageHandler(collect);
    QQmlApplicationEngine engine;
    QObject *app = uiTestSetup::prepare(&engine);
    engine.load(QUrl::fromLocalFile(QStringLiteral(GALLERY_DIR "/Gallery.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QDir out(QStringLiteral(GALLERY_OUTPUT_DIR));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QStringList pages = window->property("pages").toStringList();
    const char *themes[] = {"light", "dark"};
    for (int theme = 0; theme < 2; ++theme) {
        app->setProperty("currentStyleIndex", theme);
        for (const QString &page : pages) {
            QMetaObject::invokeMethod(window, "showPage", Q_ARG(QVariant, page));
            if (page == QLatin1String("datePicker")) {
                QVariant centre;
                QMetaObject::invokeMethod(window, "datePickerButtonCenter",
                                          Q_RETURN_ARG(QVariant, centre));
                QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPointF().toPoint());
            }
            QTest::qWait(400); // opening animations and the list popup's growth
            const QImage image = window->grabWindow();
            QVERIFY(!image.isNull());
            QVERIFY(image.save(out.filePath(page + '-' + themes[theme] + ".png")));
            if (page == QLatin1String("datePicker"))
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(2, 2));
        }
    }
    qInstallMessageHandler(nullptr);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

QTEST_MAIN(tst_gallery)
#include "tst_gallery.moc"
