/*
 * Parses each input as a work file and writes the resulting records straight back to bytes.
 */
#include <cstddef>
#include <cstdint>

#include "core/files/work_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto wf = jv::ParseWorkFile({data, size});
  jv::WorkFileBytes(wf.records);
  return 0;
}
