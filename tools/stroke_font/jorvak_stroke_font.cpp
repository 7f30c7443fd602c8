// Writes the program's stroke-font table from kst32b.shx and rowmans.jhf:
//   jorvak-stroke-font KST32B.SHX ROWMANS.JHF OUT.BIN
// A developer's program: the build uses the committed table.
#include <cstdio>
#include <fstream>

#include "import/dwg/fonts/shx_font.h"
#include "tools/stroke_font/stroke_font_converter.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: jorvak-stroke-font KST32B.SHX ROWMANS.JHF OUT.BIN\n");
    return 2;
  }
  jv::dwg::TcdSHXFont kst(argv[1]);
  if (!kst.Load()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const auto hershey = jv::strokefont::ReadHershey(argv[2]);
  if (hershey.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  const auto table = jv::strokefont::BuildTable({&kst, &hershey});
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
