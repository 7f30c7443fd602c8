// A memory stream whose memory is a file mapped into the address space:
// what is written lands in the file, and the file ends where the stream
// ends when the stream closes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "import/dwg/fonts/font_streams.h"

namespace jv::dwg {

// The file could not be opened ("\"name\" file opening failure").
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file could not be created ("\"name\" file creating failure").
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file could not be mapped ("Failure of mapping file in memory").
class EFileMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Open modes: the access part and the sharing part, as file modes have
// them; fmCreate makes a new file, replacing one that is there.
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmCreate = 0xFFFF;

class TFileMapStream : public TMemoryStream {
 public:
  TFileMapStream(const std::string& FileName, uint16_t Mode);
  ~TFileMapStream() override;
  TFileMapStream(const TFileMapStream&) = delete;
  TFileMapStream& operator=(const TFileMapStream&) = delete;

  // Writes the mapped pages out to the file.
  void Flush();
  int64_t GetDelta() const { return Delta; }
  // Stores the smallest power of two that is at least N.
  void SetDelta(int64_t N);

  int FileHandle = -1;
  int64_t FileSize = 0;  // when opened
  int64_t Delta = 65536;
  bool ReadOnly = false;

 protected:
  uint8_t* Realloc(int64_t& NewCapacity) override;

 private:
  void Unmap();
  // Maps the first N bytes, lengthening a writable file to hold them.
  bool MapView(int64_t N);
  void* view_ = nullptr;
  bool keep_end_ = false;
  int64_t mapped_ = 0;
};

}  // namespace jv::dwg
