// Whole DWG files of every supported version: a load ends or fails with
// the readers' error, and never reads outside the file. Inputs of odd
// length are read with objects decoded ahead on a second thread.
#include <cstddef>
#include <cstdint>
#include <span>

#include "import/dwg/readers/dwg_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  jv::dwg::TcdDWGConverter converter;
  const std::span<const std::uint8_t> file(data, size);
  try {
    auto reader = jv::dwg::CreateDwgReader(converter, file);
    if (size % 2 == 1) reader->aheadPlan = {0, 16, 2};
    reader->ReadFile();
  } catch (const jv::dwg::EdwgError&) {
  }
  return 0;
}

// Fontconfig keeps its parsed configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
