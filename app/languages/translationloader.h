#pragma once

#include "language.h"
#include "list.h"

#include <QSharedPointer>
#include <QString>

class QTranslator;

namespace zov {

// Lists the translation files of a folder as languages and loads one into a translator: the
// language stored in the settings when there is such a file, else the system's language, else
// English. A file that fails to load still counts as chosen; the interface then stays English.
class translationLoader
{
public:
    // Records go out under the given module name.
    translationLoader(zov::list &languages, QTranslator &translator, const QString &moduleName);

    // `systemLanguage` is the English name of the system's language, e.g. "Swedish". Answers
    // the chosen language, or null when there is none.
    QSharedPointer<language> load(const QString &folder, const QString &storedLanguage,
                                  const QString &systemLanguage);
    // The folder of the assets and the system language of this machine.
    static QString defaultFolder();
    static QString systemLanguage();

private:
    bool loadFile(const QSharedPointer<language> &item, const QString &description);

    zov::list &m_languages;
    QTranslator &m_translator;
    QString m_moduleName;
};

} // namespace zov
