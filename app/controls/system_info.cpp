/*
 * Answers a fixed 400, read as 4.00, without asking the system.
 */
#include "app/controls/system_info.h"

namespace jv {

int CommonControlsVersion() { return 400; }

}  // namespace jv
