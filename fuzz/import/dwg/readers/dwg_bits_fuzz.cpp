// Runs the bit-stream primitives in an order the input chooses over the rest
// of the input. Layout: byte 0 version index, byte 1 script length - 1
// (mod 16), then the script (one operation per byte, see Run), then the bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "import/dwg/readers/dwg_bits.h"

namespace {

using namespace jv::dwg;

void Run(TdwgBits& bits, std::uint8_t op, std::uint8_t version) {
  switch (op % 22) {
    case 0: bits.ReadB(); break;
    case 1: bits.ReadBB(); break;
    case 2: bits.ReadRC(); break;
    case 3: bits.ReadRS(); break;
    case 4: bits.ReadRL(); break;
    case 5: bits.ReadRD(); break;
    case 6: bits.ReadBS(); break;
    case 7: bits.ReadBL(); break;
    case 8: bits.ReadBD(); break;
    case 9: bits.ReadDD(1.0); break;
    case 10: bits.Read2RD(); break;
    case 11: bits.Read3RD(); break;
    case 12: bits.Read2BD(); break;
    case 13: bits.Read3BD(); break;
    case 14: bits.ReadBT(version); break;
    case 15: bits.ReadBE(version); break;
    case 16: bits.ReadT(); break;
    case 17: bits.ReadH(1000); break;
    case 18: bits.ReadBytes(static_cast<std::size_t>(bits.ReadRC())); break;
    case 19: bits.ReadUMC(); break;
    case 20: bits.ReadMC(); break;
    default: bits.Skip(static_cast<std::int8_t>(bits.ReadRC())); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t version = data[0] % 8;
  const std::size_t scriptLength = std::min<std::size_t>(1 + data[1] % 16, size - 2);
  const std::uint8_t* script = data + 2;
  jv::dwg::TdwgBits bits({data + 2 + scriptLength, size - 2 - scriptLength});
  // Backward skips can revisit bits, so the step count bounds the run.
  for (int step = 0; step < 4096 && !bits.Failed(); ++step)
    Run(bits, script[static_cast<std::size_t>(step) % scriptLength], version);
  return 0;
}
