#include "contactcreator.h"

namespace zov {

contactCreator::contactCreator(QObject *parent)
    : QObject(parent)
{}

} // namespace zov
