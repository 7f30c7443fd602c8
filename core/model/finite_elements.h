// Whether an element holds only finite numbers, and the leaving out of those
// that do not. NaN and the infinities mean nothing in a drawing: every view,
// measure, writer and command would carry them on. A drawing read from a
// file is checked once, where it is accepted; readers and commands that make
// elements from absurd but finite numbers check what they made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/model/draw_base.h"
#include "core/model/drawing.h"

namespace jv {

// How many reals lead the geometry area of the type (its layout); 0 for a
// curve, a hatching and a type no element has.
int GeometryRealCount(uint8_t type);

// Every real of the area (by the type's layout), every point and every
// segment is finite.
bool FiniteGeometry(uint8_t type, const std::array<uint8_t, kGeometryBytes>& area,
                    std::span<const tgPoint> points = {}, std::span<const tgP2> segments = {});
// The same for an element of `d`, with the points of its curve block or the
// segments of its hatch list.
bool IsFiniteElement(const Drawing& d, const tgDrawBase& e);

// The sizes of the stores, to go back to when what was added after them is
// not kept.
struct StoreMark {
  std::size_t elements = 0, strings = 0, curves = 0, hatches = 0;
};
StoreMark MarkStores(const Drawing& d);
// Takes the stores back to `mark`: what was added after it is gone.
void DropSince(Drawing& d, const StoreMark& mark);
// True when every element added after `mark` is finite; otherwise all of
// them are dropped (an entity gives its elements whole or not at all).
bool KeepFiniteSince(Drawing& d, const StoreMark& mark);

// True when `e`, an element made or changed aside (its new curve block or
// hatch list added after `mark`), is finite; otherwise the stores go back to
// `mark` and the caller keeps what it had.
bool FiniteOrDropped(Drawing& d, const tgDrawBase& e, const StoreMark& mark);

struct NonFiniteLeftOut {
  std::size_t elements = 0;    // elements left out
  std::size_t pageValues = 0;  // page origins, scales and size factors set back
  bool Any() const { return elements > 0 || pageValues > 0; }
};
// For a drawing read and not yet accepted: drops the elements that are not
// finite (their curve blocks and hatch lists emptied; the others keep their
// order), and sets a page origin that is not finite to 0 and such a scale
// or size factor to 1.
NonFiniteLeftOut LeaveOutNonFinite(Drawing& d);

}  // namespace jv
