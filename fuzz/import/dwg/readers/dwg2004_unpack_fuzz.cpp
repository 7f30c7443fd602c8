// Unpacks the input as an AC1018 file and checks that the locators of the
// rebuilt stream stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/dwg/readers/dwg2004_unpack.h"

using namespace jv::dwg;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto r = Unpack2004({data, size});
  if (r.stream.size() < kUnpackedHeaderSize) std::abort();
  for (int i = 0; i < kUnpackedSections; ++i) {
    const std::size_t at = kUnpackedLocatorsAt + 9 * static_cast<std::size_t>(i);
    std::uint64_t offset = 0, length = 0;
    for (int k = 3; k >= 0; --k) {
      offset = offset << 8 | r.stream[at + 1 + static_cast<std::size_t>(k)];
      length = length << 8 | r.stream[at + 5 + static_cast<std::size_t>(k)];
    }
    if (offset + length > r.stream.size()) std::abort();
  }
  return 0;
}
