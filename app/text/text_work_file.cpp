/*
 * Turns the records a text dialog has drawn in its panel into element records and saves them to
 * the main window's work file. The two steps are separate, so a caller can append elements of its
 * own to the list before writing it.
 */
#include "app/text/text_work_file.h"

#include "platform/ui/error_boxes.h"
#include "core/files/work_file.h"
#include "core/window/command_host.h"
#include "import/panel/panel_store.h"
#include "platform/text/cp932.h"

namespace jv {

std::vector<jv::ElementRecord> PanelWorkRecords(const TPanelStore& panel, double scale, int colour) {
  std::vector<jv::ElementRecord> records;
  records.reserve(panel.RecordLength());
  for (int32_t i = 0; i < panel.RecordLength(); ++i) {
    int kind = 0, style = 0, width = 0, color = 0;
    std::string layer;
    // The style, width, colour and layer read here are not carried over: each element gets line
    // width 1 and the caller's colour.
    panel.ReadHeader(i, kind, style, width, color, layer);
    jv::ElementRecord rec;
    rec.head.type = static_cast<int16_t>(kind);
    rec.head.lineWidth = 1;
    rec.head.color = colour;
    jv::tgDrawBase e;
    if (kind == jv::kPoint) {
      double x = 0, y = 0;
      panel.ReadPoint(i, x, y);
      e.SetR(0, x * scale), e.SetR(1, y * scale);
    } else if (kind == jv::kLine) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      panel.ReadLine(i, x1, y1, x2, y2);
      // With a scale of 0.5, a line end at (10, 4) is stored as 5 and 2.
      e.SetR(0, x1 * scale), e.SetR(1, y1 * scale), e.SetR(2, x2 * scale), e.SetR(3, y2 * scale);
    }
    rec.geometry = e.Geometry;
    records.push_back(std::move(rec));
  }
  return records;
}

bool WriteTextWorkFile(const std::vector<jv::ElementRecord>& records, const std::string& failure) {
  // Without a main window the path stays empty and is refused like an empty one.
  const std::string path = MainWindowHost ? MainWindowHost->WorkFilePath() : std::string();
  if (path.empty()) {
    ShowErrorMessage(failure);
    return false;
  }
  // Typed texts, no copy of a file: the user's alone.
  if (const jv::SaveResult written = jv::WriteWorkFile(path, records, {}); !written) {
    ShowErrorMessage(failure + "\n" + jv::Cp932FromUtf8Replacing(written.Reason()));
    return false;
  }
  return true;
}

}  // namespace jv
