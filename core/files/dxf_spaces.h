#pragma once
// The spaces of a DXF drawing: its model, and the paper sheets of its
// layouts. Every reader of DXF (the CAD engine, the DXF-read item) decides
// them here, so that a file gives the same entities on every road.

namespace jv {

// An entity's group 67: 0, or a value that is no integer, puts it in the
// model; any other value on a paper sheet.
constexpr bool DxfPaperSpace(int group67) { return group67 != 0; }

// A read takes the model. A drawing whose model gives nothing is taken
// from its paper space instead, when that gives something (the sheet of
// one layout). The entities of the layouts not taken are named as left out,
// whichever space was taken.
constexpr bool TakesPaperSpace(bool modelGaveAny, bool paperGivesAny) { return !modelGaveAny && paperGivesAny; }

}  // namespace jv
