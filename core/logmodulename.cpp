/*
 * Defines the log reader's module-filter entry, whose id follows its name and which starts
 * checked, and moduleName, which uses an object's runtime type name as its module.
 */
#include "logmodulename.h"

#include <typeinfo>

namespace zov {

QString moduleName(const QObject *object)
{
    // typeid of the dereferenced object gives its dynamic type; the name's text is
    // compiler-specific.
    return QString::fromLatin1(typeid(*object).name());
}

logModuleName::logModuleName(QObject *parent)
    : listItem(parent)
{}

bool logModuleName::parseFromJSON(const QJsonObject &)
{
    return true;
}

bool logModuleName::update(const QSharedPointer<listItem> &)
{
    return true;
}

void logModuleName::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    // Any signal setId emits is blocked, leaving one dataChanged for the change.
    QSignalBlocker blocker(this);
    setId(name);
    blocker.unblock();
    emit dataChanged();
}

void logModuleName::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    emit dataChanged();
}

} // namespace zov
