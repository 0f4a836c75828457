#include "integrations.h"

namespace zov {

integrations::integrations(QObject *parent)
    : QObject(parent)
{}

} // namespace zov
