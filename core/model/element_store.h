// Slots of the element store, the string store and the colour rules of new
// elements.
#pragma once

#include <string>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"

namespace jv {

inline constexpr int kStoreGrowth = 10000;

// Appends one zero-filled slot and returns its index; -1 (with the plain
// message left in the notes) when the store cannot grow.
int AllocateElement(Drawing& d);
// Stores a non-empty text and returns its index; -1 for an empty text or
// when the store cannot grow.
int AddString(Drawing& d, const std::string& text);
// The text at a string-store index; empty for -1 or an index outside.
std::string GetElementString(const Drawing& d, int index);
// Upper-cases the stored text in place (ASCII letters of single-byte
// characters; double-byte characters are left alone) and returns a copy.
std::string UpperElementString(Drawing& d, int index);
// The text of the element-count pane: "L" and the count in ten places.
std::string ElementCountText(const Drawing& d);

int GetLineColor(const ModelSettings& s);
int GetDimensionColor(const ModelSettings& s);
int GetTextColor(const ModelSettings& s);


}  // namespace jv
