#pragma once
// The font library sets itself up on first use and keeps (and partly loses)
// that for the process. A fuzz target that reaches it sets it up before the
// runs, out of the leak check's sight, so that the check sees only the
// target's own, and ends it at exit.
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>

inline void SetUpFontLibraryForFuzzing() {
  __lsan_disable();
  FcInit();
  FcConfigSetRescanInterval(FcConfigGetCurrent(), 0);
  __lsan_enable();
  std::atexit([] { FcFini(); });
}
