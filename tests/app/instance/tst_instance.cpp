#include "instance/qtlocalpeer.h"
#include "instance/qtlockedfile.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // The environment of the guard's processes: by default the runtime folder above.
    QProcessEnvironment m_environment;

    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_environment);
        process->start(qEnvironmentVariable("INSTANCE_PEER"), arguments);
        return process;
    }

    void startHolder()
    {
        m_holder = start({QStringLiteral("hold"), m_appId});
        QVERIFY(m_holder->waitForReadyRead(10000));
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("running 0"));
    }

    // The "running" and "sent" lines of a sender, or what it wrote on stderr when it did not end
    // cleanly (built with the sanitizers, any undefined behaviour ends it).
    QByteArray send(const QString &text)
    {
        auto sender = start({QStringLiteral("send"), m_appId, text});
        if (!sender->waitForFinished(15000) || sender->exitStatus() != QProcess::NormalExit ||
            sender->exitCode() != 0)
            return "ended badly: " + sender->readAllStandardError();
        return sender->readAllStandardOutput().simplified();
    }

    // The file whose inode keyed the instance table's shared-memory segment in earlier versions:
    // Qt's name for the key, in the shared temporary folder.
    QString oldTableKeyFile(const QString &temporaryFolder) const
    {
        const QString key =
            QtLocalPeer::appSessionId(m_appId) + m_runtime.path() + QLatin1Char('/');
        QString name = QStringLiteral("qipc_sharedmemory_");
        for (const QChar c : key)
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
                name += c;
        name += QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
        return temporaryFolder + QLatin1Char('/') + name;
    }

    QString lockFilePath(qint64 pid) const { return lockFilePath(m_runtime.path(), pid); }
    QString lockFilePath(const QString &folder, qint64 pid) const
    {
        return folder + QLatin1Char('/') +
               QtLocalPeer::appSessionId(m_appId + QLatin1Char('-') + QString::number(pid)) +
               QStringLiteral("-lockfile");
    }

private slots:
    void init()
    {
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        m_appId = QStringLiteral("tst-") + QUuid::createUuid().toString(QUuid::Id128);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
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

    // Without a private runtime folder Qt would use a fixed name in the shared temporary folder,
    // where another user may have put links: the guard uses a 0700 folder of the user's own under
    // the cache folder instead, follows no link, and still runs alone and takes messages.
    void withoutRuntimeFolderNoSharedNameIsUsed_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("unset") << QString();
        QTest::newRow("not private") << QStringLiteral("open");
    }
    void withoutRuntimeFolderNoSharedNameIsUsed()
    {
        QFETCH(QString, runtime);
        QTemporaryDir shared;
        QTemporaryDir cache;
        QTemporaryDir target; // where the links lead: a folder and a file of this user
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(target.path(), open));
        QFile victim(target.filePath(QStringLiteral("file")));
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("kept");
        victim.close();
        const auto victimMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(victim.setPermissions(victimMode));
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        const QString session = QtLocalPeer::appSessionId(m_appId);
        QVERIFY(QFile::link(target.path(), shared.filePath(QStringLiteral("runtime-") + user)));
        QVERIFY(QFile::link(victim.fileName(), shared.filePath(session + QStringLiteral("-instances"))));

        m_environment.insert(QStringLiteral("TMPDIR"), shared.path());
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        if (runtime.isEmpty())
            m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            QVERIFY(QFile::setPermissions(m_runtime.path(), open));

        startHolder();
        QCOMPARE(send(QStringLiteral("x")), QByteArray("running 1 sent 1"));
        QTRY_VERIFY(m_holder->canReadLine());
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("message 1 x"));

        // Nothing was made or changed through the links or in the shared folder.
        QCOMPARE(QFileInfo(target.path()).permissions() & 0x7077, open);
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("file")});
        QCOMPARE(victim.permissions() & 0x7077, victimMode);
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("kept"));
        QCOMPARE(QDir(shared.path()).entryList({QStringLiteral("qtsingleapplication*")},
                                               QDir::AllEntries | QDir::System),
                 QStringList{session + QStringLiteral("-instances")});
        // The guard's own folder holds the lock files instead.
        const QString own = cache.filePath(QStringLiteral("qtsingleapplication"));
        QCOMPARE(QFileInfo(own).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QFileInfo::exists(lockFilePath(own, m_holder->processId())));
        QVERIFY(!QFileInfo::exists(lockFilePath(m_holder->processId())));
        QCOMPARE(QFileInfo(m_runtime.path()).permissions() & 0x7077,
                 runtime.isEmpty() ? QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner
                                   : open);
    }

    // Another local user makes the file at the name that keyed the instance table in shared
    // memory, and a segment for it that anyone may write, and empties the table once the first
    // instance is in it: the second instance still finds the first and hands over its request.
    void plantedTableOfAnotherUserChangesNothing()
    {
        QTemporaryDir shared;
        // Like the system's temporary folder: anyone may make files in it.
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        m_environment.insert(QStringLiteral("TMPDIR"), shared.path());
        const QByteArray keyFile = QFile::encodeName(oldTableKeyFile(shared.path()));
        // Run as nobody where this test may switch users, else as this user.
        const pid_t planter = ::fork();
        if (planter == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(1);
            const int fd = ::open(keyFile.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
            const key_t key = fd == -1 ? key_t(-1) : ::ftok(keyFile.constData(), 'Q');
            ::_exit(key != -1 && ::shmget(key, 1024, IPC_CREAT | IPC_EXCL | 0666) != -1 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(planter, &status, 0), planter);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const int segment = ::shmget(::ftok(keyFile.constData(), 'Q'), 0, 0);
        QVERIFY(segment != -1);
        const auto removeSegment = qScopeGuard([segment] { ::shmctl(segment, IPC_RMID, nullptr); });

        startHolder();
        void *table = ::shmat(segment, nullptr, 0);
        QVERIFY(table != reinterpret_cast<void *>(-1));
        std::memset(table, 0, 1024);
        ::shmdt(table);
        QCOMPARE(send(QStringLiteral("tel:+4930123")), QByteArray("running 1 sent 1"));
        QTRY_VERIFY(m_holder->canReadLine());
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("message 12 tel:+4930123"));
    }

    // The guard's own folder under the cache folder, made by the user with another mode, is
    // made private and used; a folder it cannot use leaves the guard off, which each instance
    // says once.
    void cacheFolderOfTheGuard_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("open to others")
            << QStringLiteral("folder") << QByteArray("running 1 sent 1");
        QTest::newRow("a link") << QStringLiteral("link")
                                << QByteArray("running 0 unguarded sent 0");
    }
    void cacheFolderOfTheGuard()
    {
        QFETCH(QString, made);
        QFETCH(QByteArray, sent);
        QTemporaryDir cache;
        QTemporaryDir elsewhere;
        const QString folder = cache.filePath(QStringLiteral("qtsingleapplication"));
        const auto open = QFileDevice::Permissions(0x7755);
        if (made == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(folder) && QFile::setPermissions(folder, open));
        else
            QVERIFY(QFile::link(elsewhere.path(), folder));
        m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());

        m_holder = start({QStringLiteral("hold"), m_appId});
        QVERIFY(m_holder->waitForReadyRead(10000));
        QVERIFY(m_holder->readLine().startsWith("running 0"));
        auto sender = start({QStringLiteral("send"), m_appId, QStringLiteral("x")});
        QVERIFY(sender->waitForFinished(15000));
        QCOMPARE(sender->readAllStandardOutput().simplified(), sent);
        const QByteArray warnings = sender->readAllStandardError();
        QCOMPARE(warnings.count("Single instance: not guarded"), made == QLatin1String("link"));
        if (made == QLatin1String("folder")) {
            QCOMPARE(QFileInfo(folder).permissions() & 0x7077,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QTRY_VERIFY(m_holder->canReadLine());
            QCOMPARE(m_holder->readLine().trimmed(), QByteArray("message 1 x"));
        } else {
            QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

    void unlockDeletesOnlyALockedFile_data()
    {
        QTest::addColumn<bool>("privately");
        QTest::newRow("opened by name") << false;
        QTest::newRow("opened privately") << true;
    }

    void unlockDeletesOnlyALockedFile()
    {
        QFETCH(bool, privately);
        const QString path = m_runtime.filePath(QStringLiteral("plain"));
        QtLockedFile file(path);
        QVERIFY(privately ? file.openPrivately() : file.open(QIODevice::ReadWrite));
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
