#include "programservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

// The program as a packager installs it: `cmake --install` of this build into a private folder
// (DESTDIR, prefix /usr), and the Debian package made from the same build. The installed program
// runs under this test's X display with a home and runtime folder of its own, without the
// build's assets and SIP engine that the other tests name in their environment.
class tst_installed : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_prefix;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    std::unique_ptr<QProcess> m_program;

    static int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                   const QString &folder = {})
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(program, arguments);
        if (!process.waitForFinished(600000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        const QByteArray said = process.readAll();
        const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        if (output)
            *output = said;
        else if (code != 0)
            qWarning().noquote() << program << said;
        return code;
    }

    void start(const QStringList &arguments, const QProcessEnvironment &extra = {})
    {
        m_program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // What the tests' environment names in the build tree, and the headless settings of
        // the other tests: the installed program runs as it does on a desktop.
        for (const char *name : {"ZOV_ASSETS_DIR", "ZOV_SIP_ENGINE", "XDG_DATA_HOME",
                                 "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QT_QPA_PLATFORM",
                                 "QT_QUICK_BACKEND"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(extra);
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_program->start(m_prefix + QStringLiteral("/bin/BrasmoorV2"), arguments);
        QVERIFY(m_program->waitForStarted());
    }

    // Ends the program and fails on any complaint of a missing or broken part in what it wrote.
    void stopAndVerifyItsLog()
    {
        QVERIFY(m_program->state() == QProcess::Running);
        m_program->terminate();
        if (!m_program->waitForFinished(20000)) {
            m_program->kill();
            m_program->waitForFinished();
        }
        const QString log = QString::fromUtf8(m_program->readAll());
        // Ended by a signal as at a desktop logout, it ends as from its menu, helpers and all.
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        m_program.reset();
        QCOMPARE(installedProcesses(), 0);
        static const QRegularExpression complaint(
            QStringLiteral("Failed to open|not found|Component is not ready|Failed to get image|"
                           "\\.qml:\\d+(:\\d+)?: "),
            QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (const QString &line : log.split(u'\n')) {
            if (complaint.match(line).hasMatch())
                found << line;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The processes of the installed programs that still run (a zombie has ended).
    int installedProcesses() const
    {
        int count = 0;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            const QString exe =
                QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget();
            if (exe.startsWith(m_prefix + QStringLiteral("/bin/")))
                ++count;
        }
        return count;
    }

    // The screen of this test's X display.
    QImage screen() const
    {
        const QString file = m_root.filePath(QStringLiteral("screen.png"));
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"), file});
        import.waitForFinished(20000);
        return QImage(file).convertToFormat(QImage::Format_ARGB32);
    }

    // Whether the image shows `logo` unscaled somewhere: the pixels inside its areas of one
    // opaque colour, which a renderer draws the same at any sub-pixel position, are all there.
    static bool shows(const QImage &image, const QImage &logo)
    {
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 &&
                   qAbs(qBlue(a) - qBlue(b)) <= 8;
        };
        QList<QPoint> inner;
        for (int y = 1; y + 1 < logo.height(); ++y) {
            for (int x = 1; x + 1 < logo.width(); ++x) {
                const QRgb here = logo.pixel(x, y);
                if (qAlpha(here) < 255)
                    continue;
                bool flat = true;
                for (const QPoint &step : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                    const QRgb next = logo.pixel(x + step.x(), y + step.y());
                    flat = flat && qAlpha(next) == 255 && near(here, next);
                }
                if (flat)
                    inner << QPoint(x, y);
            }
        }
        // Light pixels first: a dark screen area is passed over at the first of them.
        std::stable_partition(inner.begin(), inner.end(), [&logo](const QPoint &p) {
            return qGray(logo.pixel(p)) > 96;
        });
        if (inner.isEmpty())
            return false;
        for (int top = 0; top + logo.height() <= image.height(); ++top) {
            for (int left = 0; left + logo.width() <= image.width(); ++left) {
                const auto matches = [&](const QPoint &p) {
                    return near(image.pixel(left + p.x(), top + p.y()), logo.pixel(p));
                };
                if (std::all_of(inner.cbegin(), inner.cend(), matches))
                    return true;
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid() && m_home.isValid() && m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), m_root.path());
        QCOMPARE(run(QStringLiteral("cmake"),
                     {QStringLiteral("--install"), QStringLiteral(ZOV_BUILD_DIR),
                      QStringLiteral("--prefix"), QStringLiteral("/usr")},
                     nullptr, env),
                 0);
        m_prefix = m_root.filePath(QStringLiteral("usr"));
    }

    void cleanup()
    {
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished();
            m_program.reset();
        }
    }

    void installedLayout()
    {
        for (const char *file :
             {"bin/BrasmoorV2", "bin/sorvin", "bin/kelvor", "bin/tandro",
              ENGINE_FOLDER "/libzov_sip_engine.so", "share/brasmoorv2/icons/Icon.png",
              "share/brasmoorv2/images/Logo.png", "share/brasmoorv2/styles/Light.qml",
              "share/brasmoorv2/styles/Dark.qml", "share/brasmoorv2/tones/callIncomingTone.wav",
              "share/brasmoorv2/languages/Swedish.qm", "share/applications/brasmoorv2.desktop",
              "share/icons/hicolor/scalable/apps/brasmoorv2.svg",
              "share/icons/hicolor/256x256/apps/brasmoorv2.png",
              "share/metainfo/example.brasmoor.brasmoorv2.metainfo.xml",
              "share/doc/brasmoorv2/copyright", "share/doc/brasmoorv2/changelog.gz",
              "share/man/man1/BrasmoorV2.1.gz", "share/man/man1/kelvor.1.gz",
              "share/man/man1/sorvin.1.gz", "share/man/man1/tandro.1.gz"})
            QVERIFY2(QFile::exists(m_prefix + u'/' + QLatin1String(file)), file);
        QCOMPARE(run(QStringLiteral("desktop-file-validate"),
                     {m_prefix + QStringLiteral("/share/applications/brasmoorv2.desktop")}),
                 0);
        QCOMPARE(run(QStringLiteral("appstreamcli"),
                     {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                      m_prefix +
                          QStringLiteral("/share/metainfo/example.brasmoor.brasmoorv2.metainfo.xml")}),
                 0);
    }

    // The manual page describes every option that the program's own help lists.
    void manualPageNamesEveryOption()
    {
        QByteArray page;
        QCOMPARE(run(QStringLiteral("gzip"),
                     {QStringLiteral("-dc"),
                      m_prefix + QStringLiteral("/share/man/man1/BrasmoorV2.1.gz")},
                     &page),
                 0);
        const QString text =
            QString::fromUtf8(page).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        start({QStringLiteral("--help")});
        QVERIFY(m_program->waitForFinished(30000));
        const QString help = QString::fromUtf8(m_program->readAll());
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program->exitCode(), 0);
        m_program.reset();
        static const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z][a-z-]*)"),
                                               QRegularExpression::MultilineOption);
        QStringList names;
        for (auto match = option.globalMatch(help); match.hasNext();)
            names << match.next().captured(1);
        QVERIFY2(names.contains(QStringLiteral("--password-stdin")), qPrintable(help));
        for (const QString &name : std::as_const(names)) {
            const QRegularExpression named(QRegularExpression::escape(name) +
                                           QStringLiteral("(?![a-z-])"));
            QVERIFY2(text.contains(named), qPrintable(name));
        }
    }

    // The login screen shows the brand's logo, which the asset provider reads from the
    // installed assets folder.
    void loginScreenShowsTheLogo()
    {
        const QImage logo(m_prefix + QStringLiteral("/share/brasmoorv2/images/Logo.png"));
        QVERIFY(!logo.isNull());
        start({});
        QVERIFY(QTest::qWaitFor([&] { return shows(screen(), logo); }, 60000));
        stopAndVerifyItsLog();
    }

    // A login from the command line against the stand-in: the session's start chain runs to its
    // end, and the softphone's engine comes from the installed library folder.
    void logsInWithTheInstalledEngine()
    {
        zov::test::programService service;
        QVERIFY(service.started());
        zov::test::standInExchange &exchange = service.exchange();
        start(service.loginArguments(), service.environment());
        m_program->write(service.passwordLine());
        m_program->closeWriteChannel();

        const auto requested = [&exchange](const QString &path) {
            const auto requests = exchange.requests();
            return std::any_of(requests.cbegin(), requests.cend(),
                               [&path](const auto &request) { return request.path == path; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(requested(QStringLiteral("/sound/tts/language")), 60000);
        const QString maps = QStringLiteral("/proc/%1/maps").arg(m_program->processId());
        const auto engineLoaded = [&maps](const QString &path) {
            QFile file(maps);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(path.toUtf8());
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            engineLoaded(m_prefix + QStringLiteral("/" ENGINE_FOLDER "/libzov_sip_engine.so")), 30000);
        QVERIFY(!engineLoaded(QStringLiteral(ZOV_BUILD_DIR)));
        stopAndVerifyItsLog();
    }

    // The Debian package of this build: its files, and a Depends line that names the package of
    // every library its binaries link.
    void debianPackage()
    {
        const QString out = m_root.filePath(QStringLiteral("package"));
        QCOMPARE(run(QStringLiteral("cpack"),
                     {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out,
                      QStringLiteral("--config"), QStringLiteral(ZOV_BUILD_DIR "/CPackConfig.cmake")}),
                 0);
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out + u'/' + debs.first();

        QByteArray field;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Version")},
                     &field),
                 0);
        QCOMPARE(field.trimmed(), QByteArray(ZOV_VERSION));
        QByteArray depends;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")},
                     &depends),
                 0);

        // Nothing to run at install or removal: the one shared object is the program's private
        // module, outside the folders that ldconfig caches.
        const QString controlFolder = m_root.filePath(QStringLiteral("control"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb, controlFolder}), 0);
        for (const char *script : {"preinst", "postinst", "prerm", "postrm", "triggers"})
            QVERIFY2(!QFile::exists(controlFolder + u'/' + QLatin1String(script)), script);

        const QString unpacked = m_root.filePath(QStringLiteral("unpacked"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked}), 0);
        QStringList binaries;
        for (const char *file : {"usr/bin/BrasmoorV2", "usr/bin/sorvin", "usr/bin/kelvor",
                                 "usr/bin/tandro", "usr/" ENGINE_FOLDER "/libzov_sip_engine.so"}) {
            binaries << unpacked + u'/' + QLatin1String(file);
            QVERIFY2(QFile::exists(binaries.last()), file);
        }
        for (const char *file : {"usr/share/brasmoorv2/images/Logo.png",
                                 "usr/share/applications/brasmoorv2.desktop",
                                 "usr/share/icons/hicolor/scalable/apps/brasmoorv2.svg"})
            QVERIFY2(QFile::exists(unpacked + u'/' + QLatin1String(file)), file);

        // dpkg-shlibdeps reads the package's name from a control file in its working folder.
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("shlibs/debian")));
        QFile control(m_root.filePath(QStringLiteral("shlibs/debian/control")));
        QVERIFY(control.open(QIODevice::WriteOnly));
        control.write("Source: brasmoorv2\n\nPackage: brasmoorv2\nArchitecture: any\n");
        control.close();
        QByteArray shlibs;
        QCOMPARE(run(QStringLiteral("dpkg-shlibdeps"),
                     QStringList{QStringLiteral("-O"), QStringLiteral("--warnings=0")} + binaries, &shlibs,
                     QProcessEnvironment::systemEnvironment(), m_root.filePath(QStringLiteral("shlibs"))),
                 0);
        const QString needed = QString::fromUtf8(shlibs).section(u'=', 1).trimmed();
        QVERIFY2(!needed.isEmpty(), shlibs.constData());
        const QStringList declared = QString::fromUtf8(depends).split(u',');
        const auto name = [](const QString &entry) { return entry.trimmed().section(u' ', 0, 0); };
        QStringList declaredNames;
        for (const QString &entry : declared)
            declaredNames << name(entry);
        for (const QString &entry : needed.split(u',')) {
            // An alternative ("a | b") is met by its first package.
            const QString package = name(entry.section(u'|', 0, 0));
            QVERIFY2(declaredNames.contains(package),
                     qPrintable(package + QStringLiteral(" in ") + QString::fromUtf8(depends)));
        }

        if (!QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QCOMPARE(run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), deb}), 0);
    }
};

QTEST_GUILESS_MAIN(tst_installed)

#include "tst_installed.moc"
