#pragma once

namespace jv {

// Version of the Windows common-controls library as major * 100 + minor,
// shown in the system-information box. There is no such library here, so
// this is the fallback value the box has always shown when it is absent.
int CommonControlsVersion();

}  // namespace jv
