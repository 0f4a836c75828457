#include "busylight.h"

namespace zov {

busylight::busylight() = default;

busylight::~busylight() = default;

} // namespace zov
