#pragma once
// The one entry for every consumer of composite elements (drawing,
// picking, snap, previews, export, printing, selection windows): expand the
// element by its type, then read the buffer. The two readers below are the
// ones picking and the on-point snap use.
#include "core/display/arrowheads.h"
#include "core/model/drawing.h"

#include <filesystem>
#include <optional>

namespace jv {

// Symbols, dimensions and annotations of the drawing `d` (their texts come
// from its string store); false, buffer untouched, for any other type.
// Symbols take the file colours (the element drawing's choice).
bool ExpandCompositeElement(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e,
                            const std::filesystem::path& symbolFolder);

// The same for the roads that write or print the element's figures (DXF,
// the print, its preview and the EMF made from it): a mark standing in for a
// symbol file that could not be read (MarkOnly) leaves the buffer empty,
// since those roads name the file instead.
bool ExpandCompositeForOutput(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e,
                              const std::filesystem::path& symbolFolder);

// The distance used for picking from (x, y) to the nearest primitive of the
// buffer; 9999999 when no primitive counts. Text heights (paper mm) become
// drawing lengths by `sizeFactor`.
inline constexpr double kNoDistance = 9999999;
double PrimitiveDistance(const PrimitiveBuffer& b, double sizeFactor, double x, double y);

// The on-point snap of a dimension or annotation: expands it, takes the
// nearest line, circle or arc primitive and gives the foot of (x, y) on its
// infinite line or the point of its full circle towards (x, y).
std::optional<DPoint> CompositeOnPoint(ExpansionTarget& t, const jv::Drawing& d, const jv::tgDrawBase& e,
                                       double x, double y);

}  // namespace jv
