/*
 * Converts between a run of bytes and element records, and shifts the coordinates of a single
 * record. ParseWorkFile reads records front to back until the bytes end or a record fails, and
 * ReadWorkFile feeds it a whole file. In the other direction WriteWorkFile hands the output of
 * WorkFileBytes to an atomic copy. OffsetRecord works on a record in memory, independently of
 * both.
 */
#include "core/files/work_file.h"

#include "core/files/byte_io.h"
#include "core/files/file_io.h"

#include <cstring>

namespace jv {

WorkFile ParseWorkFile(std::span<const uint8_t> bytes) {
  WorkFile wf;
  wf.result.ok = true;
  ByteReader r(bytes);
  constexpr HeadFormat f = HeadFormat::Native;
  while (r.remaining() >= HeadBytes(f)) {
    // Taken before the read, so an issue names the start of the bad record rather than the place
    // where reading stopped.
    const std::size_t at = r.offset();
    ElementRecord rec;
    const RecordStatus st = ReadElementRecord(r, f, rec);
    if (st == RecordStatus::Ok) {
      wf.records.push_back(std::move(rec));
      continue;
    }
    wf.complete = false;
    if (st == RecordStatus::UnknownType) {
      wf.result.notes.push_back({NoteKind::StopBox, "ClipBord Read Erroe..."});
      wf.result.issues.push_back({at, "unknown element type " + std::to_string(rec.head.type)});
    } else if (st == RecordStatus::BadLength) {
      wf.result.issues.push_back({at, "negative text length or count"});
    } else {
      wf.result.issues.push_back({at, "record cut short"});
    }
    // After a failed record the start of the next one is unknown, so reading ends here and keeps
    // the records already parsed.
    return wf;
  }
  // With 24-byte heads, 1 to 23 leftover bytes land here; result.ok stays true and only complete
  // reports the damage.
  if (r.remaining() > 0) {
    wf.complete = false;
    wf.result.issues.push_back({r.offset(), "record head cut short"});
  }
  return wf;
}

WorkFile ReadWorkFile(const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return {};
  return ParseWorkFile(*bytes);
}

namespace {

// How many (x, y) pairs from the first real are coordinates.
int CoordinatePairs(int type) {
  // Types not listed give 0: OffsetRecord then leaves their reals alone and moves just their
  // points and segments.
  switch (type) {
    case kPoint: case kCircle: case kArc: case kSymbol: case kEllipse: case kNote: return 1;
    case kLine: case kDiameterDim: case kLeaderDim: case kRadiusDim: case kAngleDim: case kCoordinateDim:
    case kLeaderNote: case kBalloon: return 2;
    case kLinearDim: case kChamferDim: case kFileDim: case kFileAnnotation: return 3;
    case kArrow: case kTwoLineArrow: case kThreeLineArrow: return 4;
    default: return 0;
  }
}

void Shift(uint8_t* at, double d) {
  double v;
  // The reals lie in a byte buffer, so they are copied out and back rather than accessed through a
  // double pointer.
  std::memcpy(&v, at, 8);
  v += d;
  std::memcpy(at, &v, 8);
}

}  // namespace

void OffsetRecord(ElementRecord& rec, double dx, double dy) {
  for (int k = 0; k < CoordinatePairs(rec.head.type); ++k) {
    // Pair k has x at byte 16k and y 8 bytes later; a linear dimension's three pairs fill bytes 0
    // to 47, which geometry must hold.
    Shift(rec.geometry.data() + 16 * k, dx);
    Shift(rec.geometry.data() + 16 * k + 8, dy);
  }
  for (auto& p : rec.points) {
    p.x += dx;
    p.y += dy;
  }
  for (auto& s : rec.segments) {
    s.x1 += dx;
    s.y1 += dy;
    s.x2 += dx;
    s.y2 += dy;
  }
}

std::vector<uint8_t> WorkFileBytes(std::span<const ElementRecord> records) {
  ByteWriter w;
  for (const auto& rec : records) WriteElementRecord(w, HeadFormat::Native, rec);
  return std::move(w.out());
}

SaveResult WriteWorkFile(const std::filesystem::path& path, std::span<const ElementRecord> records,
                         const std::filesystem::path& source) {
  return WriteCopyAtomically(path, WorkFileBytes(records), CopyMode(source));
}

}  // namespace jv
