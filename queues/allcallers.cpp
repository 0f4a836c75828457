#include "allcallers.h"

namespace zov {

allCallers::allCallers(QObject *parent)
    : QObject(parent)
{}

} // namespace zov
