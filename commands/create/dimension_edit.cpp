/*
 * Moves a dimension's texts, arrow codes and slant between the drawing and a DimensionEdit, and
 * supplies the text toggles and the measured value. DimensionEditOf reads and ApplyDimensionEdit
 * writes; both take their byte offsets from ArrowsOf and kSlantOffset, so the two directions
 * agree. An element holds indices into the drawing's Strings, so a text is either overwritten in
 * place or added and its index stored. The toggles work on plain strings, and FindCharacters keeps
 * the searches from matching inside a two-byte character.
 */
#include "commands/create/dimension_edit.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "commands/create/dimension_text.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"

namespace jv {

namespace {

using jv::tgDrawBase;

// The gap from 0xA0 to 0xDF holds single-byte codes in CP932, so kMarkDegree (0xDF) is stepped
// over as one byte.
bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Where each kind keeps its arrow codes (byte offsets; -1 none) and its
// oblique angle.
struct ArrowFields {
  int first = -1, second = -1;
};
// Types without arrow fields, kFileDim among them, get -1 twice, so callers test for >= 0 before
// touching a byte.
ArrowFields ArrowsOf(int type) {
  switch (type) {
    case jv::kLinearDim: return {57, 58};
    case jv::kDiameterDim:
    case jv::kLeaderDim: return {40, 41};
    case jv::kRadiusDim:
    case jv::kChamferDim: return {48, -1};
    case jv::kAngleDim: return {64, 65};
    case jv::kCoordinateDim: return {32, -1};
    default: return {};
  }
}
// Holds signed degrees in one byte, with the sign opposite to DimensionEdit::slantLevel; used for
// kLinearDim only.
constexpr int kSlantOffset = 56;

bool ValidString(const jv::Drawing& d, int index) {
  return index >= 0 && index < static_cast<int>(d.Strings.size());
}

// The value text is never taken away: an element without one gets it added.
void WriteValueText(jv::Drawing& d, int element, const std::string& text) {
  const int t = d.Elements[element].Text1;
  if (ValidString(d, t)) {
    d.Strings[t] = text;
  } else {
    // The element is looked up again after AddString, so no reference is held across the call.
    const int added = jv::AddString(d, text);
    d.Elements[element].Text1 = added;
  }
}

// An empty tolerance drops the reference; the old string stays in the
// store, where undo records of earlier operations may still point.
void WriteToleranceText(jv::Drawing& d, int element, int32_t jv::tgDrawBase::*field, const std::string& text) {
  const int t = d.Elements[element].*field;
  if (text.empty()) {
    d.Elements[element].*field = -1;
  } else if (ValidString(d, t)) {
    d.Strings[t] = text;
  } else {
    const int added = jv::AddString(d, text);
    d.Elements[element].*field = added;
  }
}

// The coordinate texts are written as they stand, also when empty.
void WriteCoordinateText(jv::Drawing& d, int element, int32_t jv::tgDrawBase::*field, const std::string& text) {
  const int t = d.Elements[element].*field;
  if (ValidString(d, t)) {
    d.Strings[t] = text;
  } else {
    const int added = jv::AddString(d, text);
    d.Elements[element].*field = added;
  }
}

}  // namespace

std::size_t FindCharacters(std::string_view text, std::string_view mark) {
  // An empty mark would otherwise match at offset 0 of any non-empty text.
  if (mark.empty()) return std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, mark.size()) == mark) return i;
    // Stepping by whole characters keeps a trail byte from starting a match: in 83 81 7D the
    // search for 81 7D goes from offset 0 to 2 and finds nothing.
    i += LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return std::string_view::npos;
}

std::string ToggleFrontMark(const std::string& text, std::string_view mark) {
  if (text.starts_with(mark)) return text.substr(mark.size());
  return std::string(mark) + text;
}

// Toggling twice need not restore the text: a mark in front of "10" is removed first and then
// comes back behind it.
std::string ToggleAnyMark(const std::string& text, std::string_view mark) {
  const std::size_t at = FindCharacters(text, mark);
  if (at == std::string_view::npos) return text + std::string(mark);
  std::string out = text;
  out.erase(at, mark.size());
  return out;
}

std::string ToggleParentheses(const std::string& text) {
  if (!text.starts_with('(')) return "(" + text + ")";
  std::string out = text.substr(1);
  // The closing parenthesis may be missing: "(5" becomes "5" just as "(5)" does.
  if (out.ends_with(')')) out.pop_back();
  return out;
}

std::string DegreesMinutesSeconds(double degrees) {
  // An angle stored in radians comes back a hair below whole degrees or
  // minutes (60 as 59.99999999999999); that hair is not cut off as 59ﾟ59'60".
  constexpr double kHair = 1e-9;
  const int d = static_cast<int>(degrees + kHair);
  const double r = degrees - d;
  const int m = static_cast<int>(r * 60 + kHair);
  // May be a hair below zero when kHair lifted the degrees or minutes; adding 0.5 before the cut
  // still gives 0 seconds. 30.5 degrees gives 30, 30 and 0.
  const double rest = r * 60 - m;
  // Seconds are rounded half up and never carried into the minutes.
  const int s = static_cast<int>(rest * 60 + 0.5);
  return std::to_string(d) + std::string(kMarkDegree) + std::to_string(m) + "'" + std::to_string(s) + "\"";
}

// When the result is false, `value` is left as the caller set it.
bool MeasuredDimensionValue(const jv::Drawing& d, const tgDrawBase& e, double& value) {
  switch (e.Type) {
    case jv::kLinearDim: {
      // The second measured point's distance from the extension line through the first.
      const double ux = std::cos(e.R(6)), uy = std::sin(e.R(6));
      // Cross product of the offset between the points with the unit direction of the extension
      // lines. With R(6) at pi/2 and points (0,0) and (30,10) it gives 30, the difference in x.
      value = std::fabs((e.R(4) - e.R(2)) * uy - (e.R(5) - e.R(3)) * ux);
      return true;
    }
    case jv::kDiameterDim: value = 2 * e.R(4); return true;
    case jv::kLeaderDim: {
      // The leader's own text decides: with R(4) = 5 the value is 10 when the diameter mark is
      // present, else 5.
      const bool diameter = FindCharacters(jv::GetElementString(d, e.Text1), kMarkDiameter) != std::string::npos;
      value = diameter ? 2 * e.R(4) : e.R(4);
      return true;
    }
    case jv::kRadiusDim: value = e.R(4); return true;
    case jv::kAngleDim:
      if (FindCharacters(jv::GetElementString(d, e.Text1), kMarkArc) != std::string::npos) return false;
      value = std::fabs(e.R(5) - e.R(4)) * 180 / std::numbers::pi;
      return true;
    default: return false;
  }
}

DimensionEdit DimensionEditOf(const jv::Drawing& d, const tgDrawBase& e) {
  DimensionEdit edit;
  const auto text = [&](int t) { return jv::GetElementString(d, t); };
  const ArrowFields a = ArrowsOf(e.Type);
  switch (e.Type) {
    case jv::kLinearDim:
      // The byte is read as signed before negating: 0xF1 is -15 and gives a slant level of 15.
      edit.slantLevel = -static_cast<int8_t>(e.Byte(kSlantOffset));
      [[fallthrough]];
    case jv::kDiameterDim:
    case jv::kAngleDim:
    case jv::kFileDim:
      // Text3 is the upper text and Text2 the lower; ApplyDimensionEdit must keep the same
      // pairing.
      edit.upper = text(e.Text3);
      edit.lower = text(e.Text2);
      [[fallthrough]];
    case jv::kRadiusDim:
    case jv::kChamferDim: edit.value = text(e.Text1); break;
    case jv::kLeaderDim:
      edit.value = text(e.Text1);
      edit.upper = text(e.Text3);
      edit.lower = text(e.Text2);
      // The second arrowhead of a leader is not offered.
      edit.leftArrow = ArrowCodeToIndex(e.Byte(a.first));
      return edit;
    case jv::kCoordinateDim:
      edit.upper = text(e.Text3);
      edit.lower = text(e.Text2);
      break;
    default: return edit;
  }
  // A kind without the field keeps -1, which means no arrow chosen.
  if (a.first >= 0) edit.leftArrow = ArrowCodeToIndex(e.Byte(a.first));
  if (a.second >= 0) edit.rightArrow = ArrowCodeToIndex(e.Byte(a.second));
  return edit;
}

bool ApplyDimensionEdit(jv::Drawing& d, int index, const DimensionEdit& edit) {
  if (index < 0 || index >= static_cast<int>(d.Elements.size())) return false;
  const int type = d.Elements[index].Type;
  const ArrowFields a = ArrowsOf(type);
  // An empty value is stored as one blank, so the value string itself is never empty.
  const std::string value = edit.value.empty() ? std::string(" ") : edit.value;
  switch (type) {
    case jv::kLinearDim:
    case jv::kDiameterDim:
    case jv::kLeaderDim:
    case jv::kAngleDim:
    case jv::kFileDim:
      WriteValueText(d, index, value);
      WriteToleranceText(d, index, &tgDrawBase::Text3, edit.upper);
      WriteToleranceText(d, index, &tgDrawBase::Text2, edit.lower);
      break;
    case jv::kRadiusDim:
    case jv::kChamferDim: WriteValueText(d, index, value); break;
    // A coordinate dimension has no value text here, so edit.value is ignored.
    case jv::kCoordinateDim:
      WriteCoordinateText(d, index, &tgDrawBase::Text3, edit.upper);
      WriteCoordinateText(d, index, &tgDrawBase::Text2, edit.lower);
      break;
    // Leaves before any write, so an unsupported type changes neither the element nor Modified.
    default: return false;
  }
  tgDrawBase& e = d.Elements[index];
  if (a.first >= 0) e.SetByte(a.first, static_cast<uint8_t>(ArrowIndexToCode(edit.leftArrow)));
  if (a.second >= 0) e.SetByte(a.second, static_cast<uint8_t>(ArrowIndexToCode(edit.rightArrow)));
  // Inverse of the read in DimensionEditOf: level 15 is stored as -15, byte 0xF1.
  if (type == jv::kLinearDim) e.SetByte(kSlantOffset, static_cast<uint8_t>(static_cast<int8_t>(-edit.slantLevel)));
  d.Modified = true;
  return true;
}

}  // namespace jv
