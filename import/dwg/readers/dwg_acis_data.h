// The ACIS data of REGION, 3DSOLID and BODY objects in DWG files: text
// blocks in the DWG encoding, or binary SAB, both turned into the stored
// SAT form that the ACIS bodies parse (every byte XOR 0x5F).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/dwg/readers/dwg_bits.h"

namespace jv::dwg {

// The SAB tokens of "End-of-ACIS-data", which close binary data.
inline constexpr std::string_view kAcisEndMarker{"End\x0e\x02of\x0e\x04" "ACIS\r\x04" "data", 19};

struct TdwgACISData {
  std::string Text;         // the stored form, ready for SATText
  bool TextSource = false;  // the data came as text blocks
};

// Reads the ACIS data at the cursor; nothing is read at or past EndBit,
// the end of the object's data.
TdwgACISData ReadACISData(TdwgBits& Bits, std::uint64_t EndBit);
// SAB tokens as SAT text, separated by the byte 0x7F (not yet stored).
std::string ConvertSAB(std::string_view Sab);
// A REGION's scan of up to 64 bytes for the pair 0x41 0x35 after its
// ACIS data: true when found, the cursor then right after it.
bool ScanRegionHandles(TdwgBits& Bits, std::uint64_t EndBit);

}  // namespace jv::dwg
