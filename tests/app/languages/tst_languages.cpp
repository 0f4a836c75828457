/*
 * Checks how translationLoader picks a language from the .qm files in a folder. Each row of choice
 * writes the named files into a temporary folder, then loads with a stored and a system language.
 * It then compares the number of listed languages, the chosen name, id and path, and the file the
 * translator took. The last two cases load the built translations from the default folder and
 * check a real string. They also show that an unreadable file still counts as chosen while the
 * translator is left without a file.
 */
#include "translationloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using zov::translationLoader;

class tst_languages : public QObject
{
    Q_OBJECT

private:
    // A valid, empty translation file.
    static void writeQm(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16);
    }

private slots:
    // Columns: the file names to create, the stored choice, the system language, the expected
    // chosen name (empty when none) and how many languages get listed.
    void choice_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("listed");

        const QStringList both{"English.qm", "Swedish.qm"};
        QTest::newRow("system language") << both << ""
                                         << "Swedish"
                                         << "Swedish" << 2;
        // With both files present, the stored English wins over the system's Swedish.
        QTest::newRow("stored beats system") << both << "English"
                                             << "Swedish"
                                             << "English" << 2;
        // The stored name differs from English.qm only in case and the system's German has no
        // file, yet English is the expected choice.
        QTest::newRow("stored must match case") << both << "english"
                                                << "German"
                                                << "English" << 2;
        // The system name Swedish matches swedish.qm regardless of case, and the chosen name keeps
        // the file's own spelling.
        QTest::newRow("system compared without case")
            << QStringList{"English.qm", "swedish.qm"} << ""
            << "Swedish"
            << "swedish" << 2;
        // Only a lower-case .qm suffix is listed, so neither file counts and nothing is chosen.
        QTest::newRow("capital suffix not listed") << QStringList{"Swedish.QM", "notes.txt"} << ""
                                                   << "Swedish"
                                                   << "" << 0;
        QTest::newRow("no files") << QStringList{} << "Swedish"
                                  << "Swedish"
                                  << "" << 0;
        // German.qm is listed, but neither language names it, so nothing is chosen.
        QTest::newRow("nothing fits") << QStringList{"German.qm"} << ""
                                      << "Swedish"
                                      << "" << 1;
    }

    void choice()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, chosen);
        QFETCH(int, listed);
        QTemporaryDir folder;
        for (const QString &name : files)
            writeQm(folder.filePath(name));

        zov::list languages;
        QTranslator translator;
        // load returns a null result when no language is chosen, and the list and translator are
        // filled through the references given here.
        const auto selected = translationLoader(languages, translator, QStringLiteral("test"))
                                  .load(folder.path(), stored, system);
        QCOMPARE(languages.count(), listed);
        // A null result compares as an empty name, which is what the rows without a choice expect.
        QCOMPARE(selected ? selected->name() : QString(), chosen);
        if (selected) {
            QCOMPARE(selected->id(), chosen);
            QCOMPARE(selected->path(), folder.filePath(chosen + QStringLiteral(".qm")));
            QCOMPARE(translator.filePath(), selected->path());
        }
    }

    void builtTranslationsTranslate()
    {
        zov::list languages;
        QTranslator translator;
        const auto selected = translationLoader(languages, translator, QStringLiteral("test"))
                                  .load(translationLoader::defaultFolder(),
                                        QStringLiteral("Swedish"), QStringLiteral("English"));
        QVERIFY(selected);
        QVERIFY(languages.contains(QStringLiteral("English")));
        // Reading a known source string back in Swedish shows that the installed Swedish file was
        // really loaded.
        QCOMPARE(translator.translate("main", "Call a number"), QStringLiteral("Ring ett nummer"));
    }

    void brokenFileStaysChosen()
    {
        QTemporaryDir folder;
        writeQm(folder.filePath(QStringLiteral("English.qm")));
        QFile broken(folder.filePath(QStringLiteral("Swedish.qm")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a translation");
        broken.close();

        zov::list languages;
        QTranslator translator;
        const auto selected = translationLoader(languages, translator, QStringLiteral("test"))
                                  .load(folder.path(), QStringLiteral("Swedish"), QString());
        QVERIFY(selected);
        QCOMPARE(selected->name(), QStringLiteral("Swedish"));
        // The file's content could not be loaded, so the translator keeps no file path even though
        // Swedish is reported as selected.
        QVERIFY(translator.filePath().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_languages)
#include "tst_languages.moc"
