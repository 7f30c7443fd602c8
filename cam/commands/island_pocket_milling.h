#pragma once
// The island pocket's work buffer: the outer contour and its islands as
// collected (pocket_work.h tells them apart), and the ring pocket of two
// concentric circles written without the geometry kernel.
#include <span>

#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"
#include "cam/commands/contour_milling.h"
#include "cam/commands/pocket_milling.h"
#include "core/contours/contour_buffer.h"

namespace jv {

// The pocket commands use one entry less than the buffer holds.
inline constexpr int kPocketWorkLimit = jv::kContourCapacity - 1;

// Appends the chain's entries to the work buffer in order; false, when it
// stopped because the buffer reached its limit (the entries up to it are
// kept).
bool AppendToPocketWork(jv::ContourBuffer& work, std::span<const jv::tgContour> chain);

// Whether `entries` more entries fit beside those the work buffer holds.
bool FitsPocketWork(const jv::ContourBuffer& work, size_t entries);

// Said, followed by the number of elements, when the outer contour and its
// islands do not all fit the work buffer: the pocket is refused, as a pocket
// without one of its islands would mill it away.
inline constexpr int kTooManyForIslandsText = 0x0450;

// Appends a picked circle as its own kind of entry; false, leaving the
// buffer as it is, when the buffer is full.
bool AppendCircleToPocketWork(jv::ContourBuffer& work, int element, double cx, double cy, double r);

// Whether the work is two circles about one centre and nothing else, which
// the ring writer pockets. With any further island the general pocket
// cuts, which keeps every island: the rings would run through it.
bool IsConcentricCirclePair(std::span<const jv::tgContour> work);

// The ring between the concentric circles of entries 0 and 1: a clockwise
// full circle around the island, then counter-clockwise ones stepped
// outward to the outer wall, once per level, all recorded. Entered at P, or
// where P would take the tool into material that stays, on the inner ring
// in P's direction; the tool ends at that entry point. 0xB10A when the ring
// is too narrow for the tool.
PocketStage WriteIslandPocketNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> work,
                                CamPoint p, NcStageOutput& out);

}  // namespace jv
