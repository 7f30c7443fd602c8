#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/text_file_lines.h"

// An NC program file as NC ▸ Open reads it: whatever its bytes, every line
// it gives is CP932 that holds no line end, and no more characters were
// made "?" than there were bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t replaced = 0;
  const std::vector<std::string> lines = jv::Cp932LinesOfText(bytes, replaced);
  if (replaced > size) __builtin_trap();
  for (const std::string& line : lines)
    if (!jv::IsCp932Text(line) || line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  return 0;
}
