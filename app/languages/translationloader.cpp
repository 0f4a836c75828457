/*
 * Scans one folder for compiled Qt translation files, adds a language item for each to the shared
 * list and loads at most one into the translator. It picks the stored language first, then the
 * system's language, then English. Each load is logged under the loader's module name with its
 * outcome.
 */
#include "translationloader.h"

#include "logger.h"
#include "utility.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

namespace zov {

translationLoader::translationLoader(zov::list &languages, QTranslator &translator,
                                     const QString &moduleName)
    : m_languages(languages)
    , m_translator(translator)
    , m_moduleName(moduleName)
{}

QString translationLoader::defaultFolder()
{
    return utility::assetsDir() + QStringLiteral("/languages");
}

QString translationLoader::systemLanguage()
{
    return QLocale::languageToString(QLocale::system().language());
}

QSharedPointer<language> translationLoader::load(const QString &folder,
                                                 const QString &storedLanguage,
                                                 const QString &systemLanguage)
{
    QSharedPointer<language> chosen;
    QSharedPointer<language> english;
    QSharedPointer<language> system;
    // Only the folder's direct entries are visited, and anything whose suffix is not exactly "qm"
    // is skipped, so "X.QM" is skipped too.
    QDirIterator entries(folder);
    while (entries.hasNext()) {
        const QFileInfo file(entries.next());
        if (file.suffix() != QLatin1String("qm"))
            continue;
        auto item = QSharedPointer<language>::create();
        item->setName(file.completeBaseName());
        item->setPath(file.filePath());
        // Appended, so items already in the list stay; every file is listed even after one is
        // chosen.
        m_languages.append(item);
        if (item->name().compare(QLatin1String("English"), Qt::CaseInsensitive) == 0)
            english = item;
        if (item->name().compare(systemLanguage, Qt::CaseInsensitive) == 0)
            system = item;
        // The stored name must match exactly, while the English and system names ignore case; the
        // first exact match is loaded at once and wins over both.
        if (!chosen && item->name() == storedLanguage) {
            chosen = item;
            loadFile(item, QStringLiteral("loading translation"));
        }
    }
    // Example: files English.qm and Swedish.qm, stored "German" and system "swedish"; nothing
    // matched in the loop, so Swedish is loaded here and English never is.
    if (!chosen && system) {
        chosen = system;
        loadFile(system, QStringLiteral("loading os translation"));
    }
    if (!chosen && english) {
        chosen = english;
        loadFile(english, QStringLiteral("loading translation"));
    }
    return chosen;
}

bool translationLoader::loadFile(const QSharedPointer<language> &item, const QString &description)
{
    const bool loaded = m_translator.load(item->path());
    logger::instance()->info(m_moduleName, description,
                             QStringLiteral("name: ") + item->name() + QStringLiteral(" result: ") +
                                 (loaded ? QStringLiteral("ok") : QStringLiteral("failed")));
    return loaded;
}

} // namespace zov
