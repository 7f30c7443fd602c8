// One element record as the native drawing file, the QX7 file and the work
// file store it: the record head, the non-empty texts each followed by a
// zero byte, and the first bytes of the geometry area (a curve's points and
// a hatching's segments following).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/byte_io.h"
#include "core/files/record_head.h"
#include "core/model/draw_base.h"
#include "core/model/drawing.h"

namespace jv {

struct ElementRecord {
  RecordHead head;
  std::array<std::string, 3> texts;  // CP932 bytes, up to the first zero byte
  std::array<uint8_t, kGeometryBytes> geometry{};
  std::vector<tgPoint> points;  // a curve's points, at most 100 kept
  tgP2Array segments;           // a hatching's segments
  bool pointsCut = false;       // the file held more than 100 points; the rest was read past
};

bool IsElementType(int type);
// Geometry bytes stored after the texts: -1 for a type that is no element
// type; 12 for a curve and 8 for a hatching, whose points or segments follow.
int PayloadBytes(int type);

enum class RecordStatus {
  Ok,
  Truncated,    // the bytes ended inside the record
  UnknownType,  // no element type: the payload size is unknown
  BadLength,    // a negative text length or point or segment count
};

// Reads the texts and payload that follow `head`. On anything but Ok the
// reader may have consumed part of the record.
RecordStatus ReadElementBody(ByteReader& r, const RecordHead& head, ElementRecord& out);
// Reads a whole record, head included.
RecordStatus ReadElementRecord(ByteReader& r, HeadFormat f, ElementRecord& out);
// Writes a record; gives the number of its texts longer than a file keeps,
// which it cut (kStoredTextBytes).
int WriteElementRecord(ByteWriter& w, HeadFormat f, const ElementRecord& rec);

// The record of one element of a drawing: its texts from the string store,
// a curve's points from its block, a hatching's segments from its list.
ElementRecord RecordOfElement(const Drawing& d, const tgDrawBase& e);

}  // namespace jv
