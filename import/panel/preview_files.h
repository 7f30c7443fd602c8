#pragma once
// What the preview readers share: the look-up of a frame, title or symbol
// file named inside a drawing, and the files' bytes.
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The bytes of the file a drawing names, or nothing when it is missing.
using TPreviewFileLookup = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

// Looks a CP932 name up directly inside `folder`: a name with a folder part,
// a drive or ".." counts as missing, as does anything outside the folder.
TPreviewFileLookup PreviewFilesIn(const std::string& folder);

// The file's bytes, or nothing when it is not an existing regular file or
// cannot be read.
std::optional<std::vector<uint8_t>> PreviewFileBytes(const std::string& fileName);

// Little-endian fields of one fixed-size record; the caller has taken the
// whole record, so every offset lies inside it.
class TRecordFields {
 public:
  explicit TRecordFields(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  double F32(std::size_t at) const { return Get<float>(at); }
  double F64(std::size_t at) const { return Get<double>(at); }
  int32_t I32(std::size_t at) const { return Get<int32_t>(at); }
  int16_t I16(std::size_t at) const { return Get<int16_t>(at); }
  uint8_t U8(std::size_t at) const { return bytes_[at]; }

 private:
  template <class T> T Get(std::size_t at) const {
    T v;
    std::memcpy(&v, bytes_.data() + at, sizeof v);
    return v;
  }
  std::span<const uint8_t> bytes_;
};
