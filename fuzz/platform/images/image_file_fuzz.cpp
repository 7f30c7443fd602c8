#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/images/image_files.h"

// The JPEG decoder straight from memory, and both readers through a file
// as the trace dialog opens them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jv::DecodeJpeg({data, size});
  static const std::string path = "/tmp/jv_image_fuzz_" + std::to_string(getpid());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    jv::ReadRgbImageFile(path);
  }
  return 0;
}
