#include "import/dwg/fonts/file_map_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace jv::dwg {

namespace {

int64_t RoundToPowerOf2(int64_t N) {
  int64_t p = 1;
  while (p < N && p < (int64_t(1) << 62)) p <<= 1;
  return p;
}

}  // namespace

TFileMapStream::TFileMapStream(const std::string& FileName, uint16_t Mode) {
  if (Mode == fmCreate) {
    FileHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FileHandle < 0) throw EFCreateError("\"" + FileName + "\" file creating failure");
    return;
  }
  ReadOnly = (Mode & 3) == fmOpenRead;
  // A writable mapping needs read access to the file as well.
  FileHandle = ::open(FileName.c_str(), (ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  struct stat st {};
  if (FileHandle >= 0 && (::fstat(FileHandle, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(FileHandle);
    FileHandle = -1;
  }
  if (FileHandle < 0) throw EFOpenError("\"" + FileName + "\" file opening failure");
  FileSize = st.st_size;
  if (FileSize > 0) {
    // The whole file, not rounded up to Delta: opening changes nothing.
    if (!MapView(FileSize)) {
      ::close(FileHandle);
      throw EFileMapError("Failure of mapping file in memory");
    }
    SetPointer(static_cast<uint8_t*>(view_), FileSize);
    capacity_ = mapped_;
  }
}

TFileMapStream::~TFileMapStream() {
  const int64_t size = size_;
  Unmap();
  memory_ = nullptr;
  // Growth may have lengthened the file past a size that came back.
  struct stat st {};
  const int64_t now = ::fstat(FileHandle, &st) == 0 ? st.st_size : FileSize;
  if (!ReadOnly && !keep_end_ && (size != FileSize || now != size)) {
    // Nothing can be reported from here; the data is already in the file.
    [[maybe_unused]] const int r = ::ftruncate(FileHandle, static_cast<off_t>(size));
  }
  ::close(FileHandle);
}

void TFileMapStream::Flush() {
  if (view_) ::msync(view_, static_cast<size_t>(mapped_), MS_SYNC);
}

void TFileMapStream::SetDelta(int64_t N) { Delta = RoundToPowerOf2(N); }

void TFileMapStream::Unmap() {
  if (view_) ::munmap(view_, static_cast<size_t>(mapped_));
  view_ = nullptr;
  mapped_ = 0;
}

uint8_t* TFileMapStream::Realloc(int64_t& NewCapacity) {
  if (NewCapacity <= 0) {
    Unmap();
    NewCapacity = 0;
    return nullptr;
  }
  if (view_ && NewCapacity <= mapped_) {
    NewCapacity = mapped_;
    return static_cast<uint8_t*>(view_);
  }
  const int64_t before = mapped_;
  struct stat st {};
  const int64_t length = ::fstat(FileHandle, &st) == 0 ? st.st_size : -1;
  Unmap();
  int64_t n = NewCapacity;
  if (!ReadOnly && n <= INT64_MAX - Delta) n = (n + Delta - 1) / Delta * Delta;
  if (!MapView(n)) {
    // The stream stays as it was: the file at its length, the old view.
    if (!ReadOnly && length >= 0) {
      [[maybe_unused]] const int r = ::ftruncate(FileHandle, static_cast<off_t>(length));
    }
    if (before > 0 && MapView(before)) {
      memory_ = static_cast<uint8_t*>(view_);
      capacity_ = before;
    } else {
      memory_ = nullptr;
      capacity_ = 0;
      size_ = position_ = 0;
      keep_end_ = true;  // the size no longer tells where the file ends
    }
    throw EFileMapError("Failure of mapping file in memory");
  }
  NewCapacity = n;
  return static_cast<uint8_t*>(view_);
}

bool TFileMapStream::MapView(int64_t N) {
  // Pages past the file's end cannot be touched: the file grows with the
  // mapping, and a read-only file cannot.
  struct stat st {};
  bool ok = ::fstat(FileHandle, &st) == 0;
  if (ok && st.st_size < N) ok = !ReadOnly && ::ftruncate(FileHandle, static_cast<off_t>(N)) == 0;
  if (!ok) return false;
  // A read-only file is mapped copy-on-write: a write into the stream
  // changes the memory only, where a read-only view would fault.
  void* view = ::mmap(nullptr, static_cast<size_t>(N), PROT_READ | PROT_WRITE, ReadOnly ? MAP_PRIVATE : MAP_SHARED,
                      FileHandle, 0);
  if (view == MAP_FAILED) return false;
  view_ = view;
  mapped_ = N;
  return true;
}

}  // namespace jv::dwg
