#pragma once
// Dimensions keep only their defining points, angles, flags and texts; the
// routines here turn one into lines, arrowheads and texts in the primitive
// buffer, for drawing, picking, snap, export and printing alike. Each
// empties the buffer first and appends with the current pen.
#include "core/display/arrowheads.h"
#include "core/model/draw_base.h"
#include "core/model/element_constructors.h"

namespace jv {

void ExpandLinearDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
void ExpandDiameterDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
void ExpandLeaderDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
void ExpandRadiusDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
void ExpandChamferDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
void ExpandAngleDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
// Texts: `lower` is the "Y" line, `upper` the "X" line; `value` is unused.
void ExpandCoordinateDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);
void ExpandType24Dimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);

// The routine of the element's type; false (buffer untouched) for any
// type that is no dimension.
bool ExpandDimension(ExpansionTarget& t, const jv::tgDrawBase& e, const jv::DimTexts& texts);

}  // namespace jv
