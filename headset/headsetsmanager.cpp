#include "headsetsmanager.h"

#include <QCoreApplication>

namespace zov {

headsetsManager::headsetsManager(QObject *parent)
    : QObject(parent)
    , m_helperFolder(QCoreApplication::applicationDirPath())
{}

} // namespace zov
