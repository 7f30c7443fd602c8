// Reads the input as DXF text as File > Open does: the model's entities are
// walked into drawing elements as they are read, then the rest with
// inserts expanded. Elements, layers and texts are made as for a user.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/model/drawing.h"
#include "core/model/pages_layers.h"
#include "fuzz/font_library_setup.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dxf_reader.h"

namespace {

void Walk(const std::string& text, bool layers) {
  jv::Drawing drawing;
  jv::NewDrawing(drawing, "fuzz.jv1", {});
  jv::dwg::ImportTarget target{drawing, {}, nullptr};
  // The file's layers as a page takes them, or every element on one.
  if (layers) target.selectLayer = [](const std::string& name) { return name.size() % 7 != 6; };
  jv::dwg::TcdDXFConverter conv;
  // The program's bounds on inserts met and block copies take seconds to
  // reach under the sanitizers; lower ones walk the same paths in the
  // input's time.
  conv.MaxInsertsMet = 100'000;
  conv.BlockCopies = jv::CopyBudget({50'000, int64_t{1} << 20});
  jv::dwg::ImportWalk walk(conv, target);
  std::istringstream in(text);
  try {
    jv::dwg::ReadDXFStream(conv, in);
  } catch (const jv::dwg::EdxfError&) {
  }
  walk.Finish();
}

}  // namespace

// The font library is set up before the runs (fuzz/font_library_setup.h).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpFontLibraryForFuzzing();
  Walk("0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nA\n40\n1\n0\nMTEXT\n1\nC\n40\n1\n0\nENDSEC\n0\nEOF\n", true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Walk(text, !text.empty() && (static_cast<unsigned char>(text.back()) & 1));
  return 0;
}
