#include "instance/qtlocalpeer.h"
#include "instance/qtlockedfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <memory>
#include <thread>
#include <unistd.h>

using SharedTools::QtLockedFile;

// Runs the guard in separate processes, as the program does, each test with its own runtime
// folder and application id.
class tst_instance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QString m_appId;
    std::unique_ptr<QProcess> m_holder;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }

    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->start(qEnvironmentVariable("INSTANCE_PEER"), arguments);
        return process;
    }

    void startHolder()
    {
        m_holder = start({QStringLiteral("hold"), m_appId});
        QVERIFY(m_holder->waitForReadyRead(10000));
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("running 0"));
    }

    // The "running" and "sent" lines of a sender.
    QByteArray send(const QString &text)
    {
        auto sender = start({QStringLiteral("send"), m_appId, text});
        sender->waitForFinished(15000);
        return sender->readAllStandardOutput().simplified();
    }

    QString lockFilePath(qint64 pid) const
    {
        return m_runtime.path() + QLatin1Char('/') +
               QtLocalPeer::appSessionId(m_appId + QLatin1Char('-') + QString::number(pid)) +
               QStringLiteral("-lockfile");
    }

private slots:
    void init()
    {
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        m_appId = QStringLiteral("tst-") + QUuid::createUuid().toString(QUuid::Id128);
    }

    void cleanup()
    {
        if (m_holder) {
            m_holder->kill();
            m_holder->waitForFinished();
            m_holder.reset();
        }
    }

    void sessionIdNamesChecksumAndUser()
    {
        const QString id = QtLocalPeer::appSessionId(QStringLiteral("zentoParleonApp2"));
        QVERIFY(id.startsWith(QStringLiteral("qtsingleapplication-")));
        const QStringList parts = id.split(QLatin1Char('-'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[1], QString::number(qChecksum(QByteArrayView("zentoParleonApp2")), 16));
        QCOMPARE(parts[2], QString::number(::getuid(), 16));
    }

    void aloneNothingRuns() { QCOMPARE(send(QStringLiteral("x")), QByteArray("running 0 sent 0")); }

    void secondInstanceDeliversToFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("x");
        QTest::newRow("json") << QStringLiteral(R"({"data":"%2B46701","type":"call"})");
        QTest::newRow("several kilobytes") << QString(6000, QLatin1Char('k'));
    }

    void secondInstanceDeliversToFirst()
    {
        QFETCH(QString, text);
        startHolder();
        QCOMPARE(send(text), QByteArray("running 1 sent 1"));
        QTRY_VERIFY(m_holder->canReadLine());
        QCOMPARE(m_holder->readLine().trimmed(),
                 QStringLiteral("message %1 %2").arg(text.size()).arg(text).toUtf8());
    }

    // A local process that connects and says nothing neither holds up this thread nor keeps its
    // socket past the receive time-out.
    void silentConnectionIsDropped()
    {
        QtLocalPeer peer(nullptr, m_appId);
        QVERIFY(!peer.isClient());
        peer.setReceiveTimeout(std::chrono::milliseconds(100));
        const QString name = QtLocalPeer::runtimeFolder() + QtLocalPeer::appSessionId(m_appId);
        std::atomic<bool> droppedByPeer = false;
        std::atomic<bool> done = false;
        std::thread silent([&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (socket.waitForConnected(2000))
                droppedByPeer = socket.waitForDisconnected(2000);
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        qint64 timerAfter = -1;
        QTimer::singleShot(20, this, [&] { timerAfter = clock.elapsed(); });
        QTRY_VERIFY(timerAfter >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        silent.join();
        QVERIFY(timerAfter < 1000);
        QVERIFY(droppedByPeer);
        QTRY_VERIFY(peer.findChildren<QLocalSocket *>().isEmpty());
    }

    void lockFileIsPrivateAndHeld()
    {
        startHolder();
        const QString path = lockFilePath(m_holder->processId());
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
        QtLockedFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(!file.lock(QtLockedFile::WriteLock, false));
        QVERIFY(!file.isLocked());
    }

    void killedInstanceDoesNotCount()
    {
        startHolder();
        m_holder->kill();
        m_holder->waitForFinished();
        m_holder.reset();
        QCOMPARE(send(QStringLiteral("x")), QByteArray("running 0 sent 0"));
        // The next instance takes over as the first one.
        startHolder();
        QCOMPARE(send(QStringLiteral("y")), QByteArray("running 1 sent 1"));
    }

    void unlockDeletesOnlyALockedFile()
    {
        const QString path = m_runtime.filePath(QStringLiteral("plain"));
        QtLockedFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.unlock());
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(file.lock(QtLockedFile::ReadLock, false));
        QCOMPARE(file.lockMode(), QtLockedFile::ReadLock);
        QVERIFY(file.lock(QtLockedFile::WriteLock, false));
        QCOMPARE(file.lockMode(), QtLockedFile::WriteLock);
        QVERIFY(file.unlock());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(tst_instance)
#include "tst_instance.moc"
