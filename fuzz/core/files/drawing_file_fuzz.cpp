/*
 * Runs each input through the shared read-write-reread check as a native drawing.
 */
#include "drawing_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDrawingFile(data, size, jv::HeadFormat::Native);
  return 0;
}
