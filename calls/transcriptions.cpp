#include "transcriptions.h"

namespace zov {

transcriptions::transcriptions(QObject *parent)
    : QObject(parent)
{}

} // namespace zov
