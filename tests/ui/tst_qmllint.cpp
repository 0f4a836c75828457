#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

// qmllint over every QML and script file of the user interface's modules. Each file may have at
// most the warnings its line in qmllint-baseline.txt allows (none when it has no line), so a
// change cannot add warnings to a file; fewer warnings are reported, and
// ZOV_QMLLINT_WRITE_BASELINE=1 lowers the baseline to them.
//
// The build writes qmllint.args: the qmllint program, its import and resource options, and the
// files, one to a line. Each file is linted by its own qmllint run, because qmllint reports some
// warnings (a failed import) only in the first file of a run that meets them.
class tst_qmllint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void warningsWithinBaseline_data();
    void warningsWithinBaseline();
    void cleanupTestCase();

private:
    struct result
    {
        int count = 0;
        QStringList warnings;
        QString error;
    };
    QString relative(const QString &file) const { return m_root.relativeFilePath(file); }
    void lintAll();

    QDir m_root{QStringLiteral(ZOV_SOURCE_DIR)};
    QString m_qmllint;
    QStringList m_options;
    QStringList m_files;
    QMap<QString, int> m_baseline;
    QMap<QString, result> m_results;
};

void tst_qmllint::initTestCase()
{
    QFile args(QStringLiteral(QMLLINT_ARGS_FILE));
    QVERIFY2(args.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(args.fileName()));
    const QStringList lines = QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (m_qmllint.isEmpty())
            m_qmllint = line;
        else if (line.startsWith(u'-')) {
            if (!line.section(u' ', 1).isEmpty())
                m_options << line.section(u' ', 0, 0) << line.section(u' ', 1);
        } else if (!m_files.contains(line))
            m_files << line;
    }
    QVERIFY2(!m_files.isEmpty(), "no files to lint");
    std::sort(m_files.begin(), m_files.end());

    QFile baseline(m_root.filePath(QStringLiteral(QMLLINT_BASELINE)));
    QVERIFY2(baseline.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(baseline.fileName()));
    static const QRegularExpression entry(QStringLiteral("^(\\d+)\\s+(\\S+)$"));
    for (const QString &line : QString::fromUtf8(baseline.readAll()).split(u'\n')) {
        const auto match = entry.match(line.trimmed());
        if (match.hasMatch())
            m_baseline.insert(match.captured(2), match.captured(1).toInt());
    }

    lintAll();

    // The report: the count of every file with warnings against its baseline.
    int total = 0;
    for (const QString &file : std::as_const(m_files)) {
        const result &r = m_results[file];
        total += r.count;
        if (r.count > 0 || m_baseline.value(relative(file)) > 0)
            qInfo().noquote() << QStringLiteral("%1 (baseline %2) %3")
                                     .arg(r.count, 4)
                                     .arg(m_baseline.value(relative(file)), 4)
                                     .arg(relative(file));
    }
    qInfo().noquote() << "qmllint:" << total << "warnings in" << m_files.size() << "files";
}

// Runs qmllint on every file, a few at a time.
void tst_qmllint::lintAll()
{
    const int parallel = qBound(1, QThread::idealThreadCount(), 4);
    QList<QProcess *> running;
    QHash<QProcess *, QString> fileOf;
    QTemporaryDir workDir; // qmllint also imports its working folder
    int next = 0;
    while (next < m_files.size() || !running.isEmpty()) {
        while (next < m_files.size() && running.size() < parallel) {
            auto *process = new QProcess(this);
            process->setWorkingDirectory(workDir.path());
            process->setProcessChannelMode(QProcess::SeparateChannels);
            process->start(m_qmllint, m_options + QStringList{QStringLiteral("--json"),
                                                              QStringLiteral("-"), m_files[next]});
            fileOf.insert(process, m_files[next]);
            running << process;
            ++next;
        }
        QProcess *done = running.takeFirst();
        result &r = m_results[fileOf.value(done)];
        if (!done->waitForFinished(60000)) {
            r.error = QStringLiteral("qmllint did not finish");
            done->kill();
        }
        const QJsonDocument json = QJsonDocument::fromJson(done->readAllStandardOutput());
        const QJsonArray files = json.object().value(u"files").toArray();
        if (files.isEmpty() && r.error.isEmpty())
            r.error = QStringLiteral("qmllint gave no answer: ") +
                      QString::fromUtf8(done->readAllStandardError());
        for (const auto &file : files) {
            for (const auto &value : file.toObject().value(u"warnings").toArray()) {
                const QJsonObject warning = value.toObject();
                // "info" (unused imports, multi-line strings) does not fail qmllint either.
                if (warning.value(u"type").toString() == u"info")
                    continue;
                ++r.count;
                r.warnings << QStringLiteral("%1:%2: %3")
                                  .arg(warning.value(u"line").toInt())
                                  .arg(warning.value(u"column").toInt())
                                  .arg(warning.value(u"message").toString());
            }
        }
        delete done;
    }
}

void tst_qmllint::warningsWithinBaseline_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : std::as_const(m_files))
        QTest::newRow(qPrintable(relative(file))) << file;
}

void tst_qmllint::warningsWithinBaseline()
{
    QFETCH(QString, file);
    const result &r = m_results[file];
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    const int allowed = m_baseline.value(relative(file));
    if (r.count > allowed) {
        for (const QString &warning : r.warnings)
            qWarning().noquote() << relative(file) + u':' + warning;
        QFAIL(qPrintable(QStringLiteral("%1 qmllint warnings, the baseline allows %2: fix the new "
                                        "ones (listed above)")
                             .arg(r.count)
                             .arg(allowed)));
    }
    if (r.count < allowed)
        qInfo().noquote() << QStringLiteral("%1 warnings, fewer than the baseline's %2: lower it "
                                            "(ZOV_QMLLINT_WRITE_BASELINE=1)")
                                 .arg(r.count)
                                 .arg(allowed);
}

void tst_qmllint::cleanupTestCase()
{
    if (qEnvironmentVariableIntValue("ZOV_QMLLINT_WRITE_BASELINE") != 1)
        return;
    QFile baseline(m_root.filePath(QStringLiteral(QMLLINT_BASELINE)));
    QVERIFY(baseline.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream out(&baseline);
    out << "# qmllint warnings allowed per file (count, path); tst_qmllint fails when a file has\n"
           "# more. Lower a count when warnings are fixed; never raise one to let a change in.\n";
    // Counts only go down: a file with more warnings than allowed keeps failing.
    for (const QString &file : std::as_const(m_files)) {
        const int count = qMin(m_results[file].count, m_baseline.value(relative(file)));
        if (count > 0)
            out << count << ' ' << relative(file) << '\n';
    }
}

QTEST_GUILESS_MAIN(tst_qmllint)
#include "tst_qmllint.moc"
