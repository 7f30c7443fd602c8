// The JWW reader on arbitrary bytes, followed as in the program by the
// import of what it read into panel records, the preview's fit to them and
// their transfer into a drawing, also when the file was damaged: each must
// report or read, never crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/model/pages_layers.h"
#include "import/panel/jww_import.h"
#include "import/panel/panel_import.h"
#include "import/panel/panel_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TJwwDrawing drawing;
  // As the panel's JWW read: a file that is no JWW gives nothing, any
  // other gives what was read before its damage.
  const JwwResult read = JwwReadBytes(std::span<const uint8_t>(data, size), drawing);
  if (read == JwwResult::Refused || drawing.JWWHd.Version == 0) return 0;
  TPanelStore panel;
  ImportJww(panel, drawing);
  TPanelView view;
  view.SetClientSize(292, 400, 1);
  view.AutoScale(panel.RecordRuns());
  jv::Drawing d;
  jv::NewDrawing(d, "fuzz.jv1", {});
  jv::TransferPanelRecords(d, {}, panel, true);
  return 0;
}
