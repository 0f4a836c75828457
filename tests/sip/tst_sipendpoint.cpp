#include "endpoint.h"
#include "libraryerror.h"

#include <QTest>
#include <QUdpSocket>
#include <linphone++/linphone.hh>
#include <memory>

// The library core on its own, driven from the test thread.
class tst_sipendpoint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codecPriorities_data();
    void codecPriorities();
    void unknownCodecIsReported();
    void transportSkipsBusyPorts();
    void transportWithoutFreePortFails();

private:
    QStringList enabledCodecs() const;

    std::unique_ptr<endpoint> library;
};

using priorityList = QList<std::pair<QString, int>>;

void tst_sipendpoint::init()
{
    library = std::make_unique<endpoint>();
    library->libCreate();
    library->libInit(QStringLiteral("test agent"));
    library->libStart();
}

void tst_sipendpoint::cleanup()
{
    library->libDestroy();
    library.reset();
}

QStringList tst_sipendpoint::enabledCodecs() const
{
    QStringList names;
    for (const auto &codec : library->core()->getAudioPayloadTypes()) {
        if (codec->enabled()) {
            names.append(QString::fromStdString(codec->getMimeType()));
        }
    }
    return names;
}

void tst_sipendpoint::codecPriorities_data()
{
    QTest::addColumn<priorityList>("priorities");
    QTest::addColumn<QStringList>("leading");
    QTest::addColumn<QString>("disabled");

    const QStringList preferred = {"G722", "opus", "PCMA", "PCMU"};
    QTest::newRow("highest first")
        << priorityList{{"G722", 255}, {"opus", 254}, {"PCMA/8000", 253}, {"PCMU/8000", 252}}
        << preferred << QString();
    QTest::newRow("set lowest first")
        << priorityList{{"PCMU/8000", 252}, {"PCMA/8000", 253}, {"opus", 254}, {"G722", 255}}
        << preferred << QString();
    QTest::newRow("prefix in other case")
        << priorityList{{"pcmu", 255}, {"g722", 254}} << QStringList{"PCMU", "G722"} << QString();
    QTest::newRow("priority 0 disables")
        << priorityList{{"G722", 255}, {"PCMU/8000", 0}} << QStringList{"G722"} << "PCMU";
}

void tst_sipendpoint::codecPriorities()
{
    QFETCH(priorityList, priorities);
    QFETCH(QStringList, leading);
    QFETCH(QString, disabled);

    for (const auto &[prefix, priority] : priorities) {
        QCOMPARE(library->codecSetPriority(prefix, priority), 0);
    }
    const QStringList enabled = enabledCodecs();
    QCOMPARE(enabled.mid(0, leading.size()), leading);
    if (!disabled.isEmpty()) {
        QVERIFY(!enabled.contains(disabled));
    }
}

void tst_sipendpoint::unknownCodecIsReported()
{
    const QStringList before = enabledCodecs();
    QCOMPARE(library->codecSetPriority(QStringLiteral("nosuchcodec"), 255), -1);
    QCOMPARE(enabledCodecs(), before);
}

void tst_sipendpoint::transportSkipsBusyPorts()
{
    QUdpSocket busy;
    QVERIFY(busy.bind(QHostAddress::Any, 0));
    const int port = busy.localPort();

    library->transportCreate(endpoint::transportType::udp, port, 10);
    const int used = library->core()->getTransportsUsed()->getUdpPort();
    QVERIFY2(used > port && used < port + 10, qPrintable(QString::number(used)));
}

void tst_sipendpoint::transportWithoutFreePortFails()
{
    QUdpSocket busy;
    QVERIFY(busy.bind(QHostAddress::Any, 0));
    try {
        library->transportCreate(endpoint::transportType::udp, busy.localPort(), 1);
        QFAIL("a busy port was accepted");
    } catch (const libraryError &error) {
        QCOMPARE(error.title, QStringLiteral("transportCreate"));
    }
    QCOMPARE(library->core()->getTransportsUsed()->getUdpPort(), 0);
}

QTEST_GUILESS_MAIN(tst_sipendpoint)
#include "tst_sipendpoint.moc"
