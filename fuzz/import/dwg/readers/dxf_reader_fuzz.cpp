// Loads the input as DXF text, its ACIS bodies included, and walks the
// drawing with inserts expanded: once after the read, once during it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/font_library_setup.h"
#include "import/dwg/readers/dxf_reader.h"

namespace {

// Streamed: the model's entities are walked as they are read and freed,
// as an import reads; else the whole model is read first, as a picture is.
void Load(const std::string& text, bool streamed) {
  jv::dwg::TcdDXFConverter conv;
  jv::dwg::TcdCADIterate params;
  const jv::dwg::TcdCADEntityProc none = [](void*, jv::dwg::TcdDXFEntity*) {};
  conv.ExpandInserts = 1;
  // The program's bound on inserts met takes seconds to reach under the
  // sanitizers; a lower one walks the same paths within the input's time.
  conv.MaxInsertsMet = 100'000;
  if (streamed) {
    conv.ImportMode = jv::dwg::TcdImportMode::imImport;
    conv.ModelStream = [&](std::unique_ptr<jv::dwg::TcdDXFEntity>& e) {
      conv.IterateEntity(e.get(), none, nullptr, params);
    };
  }
  std::istringstream in(text);
  conv.SetSourceStream(in);
  jv::dwg::TdxfReader reader(conv);
  // The streamed read splits the text ahead on a thread, a few pairs a
  // chunk, as a big file is split: both roads are fuzzed.
  if (streamed) {
    reader.ReadAheadFrom = 0;
    reader.ReadAheadPairs = 3;
  }
  try {
    reader.Load();
  } catch (const jv::dwg::EdxfError&) {
  }
  conv.ModelStream = nullptr;
  conv.Iterate(none, nullptr, params);
}

}  // namespace

// The font library is set up before the runs (fuzz/font_library_setup.h).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpFontLibraryForFuzzing();
  Load(
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nStandard\n3\ntxt\n0\nSTYLE\n2\nTT\n3\n"
      "arial.ttf\n1000\nArial\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nA\n40\n1\n0\n"
      "TEXT\n1\nB\n7\nTT\n40\n1\n0\nMTEXT\n1\nC\n40\n1\n0\nENDSEC\n0\nEOF\n",
      false);
  jv::dwg::TcdDXFConverter conv;
  conv.TableFonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Load(text, false);
  Load(text, true);
  return 0;
}
