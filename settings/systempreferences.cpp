/*
 * Only a constructor and an empty log-upload slot are defined.
 */
#include "systempreferences.h"

namespace zov {

systemPreferences::systemPreferences(QObject *parent)
    : QObject(parent)
{}

void systemPreferences::qmlUploadLogFile()
{}

} // namespace zov
