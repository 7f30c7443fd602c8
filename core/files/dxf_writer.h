// DXF output for other CAD programs: a HEADER naming the version, code page,
// extents and limits, the line-type and
// layer tables, and the shown elements as POINT, LINE, CIRCLE, ARC, ELLIPSE
// and TEXT entities. Curves, hatchings and composite elements reach the
// writer already flattened by the caller's `DxfSources`, so this file needs
// neither the display nor Qt.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/dxf_export_marks.h"
#include "core/files/figure_file.h"
#include "core/model/drawing.h"
#include "platform/files/atomic_file.h"

namespace jv {

// One primitive of an expanded symbol, dimension or annotation, with the
// colour index and line type it was appended with. Kinds and values as in
// the display's primitive buffer: 1 line, 2 circle, 3 arc, 10/11 triangles,
// 12/13 dots, 20 text (x, y, angle, height in paper mm).
struct DxfPrimitive {
  int Kind = 0;
  int Color = 0;
  int LineType = 0;
  std::array<double, 8> Values{};
  std::string Text;
};

struct DxfSources {
  // The polyline of a curve in drawing coordinates: its first point, then
  // every step of every span (the screen's construction).
  std::function<std::vector<tgPoint>(std::span<const tgPoint> points, bool closed)> CurvePolyline;
  // Expands a composite element with `colour` as the pen colour; nothing
  // is appended for elements it does not expand.
  std::function<void(const tgDrawBase& e, int colour, std::vector<DxfPrimitive>& out)> Expand;
};

struct DxfOptions {
  double DxfTextFactor = 1.0;
  // The title block of the current page (already resolved in the title
  // folder); copied only when it is a sibling product's title-block file.
  std::filesystem::path TitleBlockFile;
};

// The DXF colour number of a colour index: the nearest to the colour the
// window draws, a different one for each index.
int ColorToAci(int colourIndex);
// A text as a DXF value: a control character (a line feed, a tab) as a
// caret and the character 64 above it, a caret as caret-space, so that
// the value stays on its line and reads back as it was.
std::string DxfTextValue(std::string_view cp932Text);
// The DXF names of a page's layers, in layer order: the characters DXF
// forbids in names become "_", an empty name "0", and a name that another
// layer (or "NULL") already has gets "_2", "_3"... appended. Control
// characters count among the forbidden.
std::vector<std::string> DxfLayerNames(const std::vector<tgLayer>& layers);
// The DXF line-type name of a line type code.
std::string DxfLineTypeName(int lineType);

// The whole DXF text of the drawing, lines ended with CR LF.
std::string DxfText(const Drawing& d, const DxfOptions& options, const DxfSources& sources);
// The title block as entities (layer "NULL"); empty when the file is
// missing or not a title-block file.
std::string DxfTitleBlockText(const Drawing& d, const FigureFile& titleBlock, double dxfTextFactor);

// Writes DxfText to `path` (through a temporary file, so a failed write
// leaves an old file as it was), with the system's error when the file
// cannot be written. The drawing's Modified flag is not touched.
SaveResult WriteDxfFile(const Drawing& d, const std::filesystem::path& path, const DxfOptions& options,
                  const DxfSources& sources);

}  // namespace jv
