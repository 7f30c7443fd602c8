/*
 * Creates, fills and reads the parameter record of the pocket routines. Every setter runs the
 * record through one helper that creates it on demand, so a chain of calls can start from null as
 * long as the caller keeps the returned pointer. Getters do no such check and need an existing
 * record. Numbered reals and bytes are reached through two index lookups shared by setter and
 * getter, while the two list fields stay null until something is added.
 */
#include "geometry/toolpath/tool_path_options.h"

#include <new>

#include "geometry/base/tolerances.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/offset_options.h"

namespace {

// A record created here is known only through the setter's return value; a caller that drops it
// loses the record. Null comes back only when creation failed.
ToolPathOptions* Ensure(ToolPathOptions* options) {
  return options ? options : NewToolPathOptions();
}

// Maps index 1 to 8 to its field. Null for any other index is what makes the setter ignore it and
// the getter give 0.
double* RealField(ToolPathOptions* o, int index) {
  switch (index) {
    case 1: return &o->real1;
    case 2: return &o->real2;
    case 3: return &o->real3;
    case 4: return &o->real4;
    case 5: return &o->real5;
    case 6: return &o->real6;
    case 7: return &o->real7;
    case 8: return &o->real8;
    default: return nullptr;
  }
}

// Starts at 2: there is no byte field for index 1, so that index is ignored like any other outside
// 2 to 6.
std::uint8_t* ByteField(ToolPathOptions* o, int index) {
  switch (index) {
    case 2: return &o->byte2;
    case 3: return &o->byte3;
    case 4: return &o->byte4;
    case 5: return &o->byte5;
    case 6: return &o->byte6;
    default: return nullptr;
  }
}

}  // namespace

ToolPathOptions* NewToolPathOptions() {
  // The empty braces zero every field, so both lists begin null, the valid flags begin 0, and only
  // nonzero defaults are set below.
  auto* o = new (std::nothrow) ToolPathOptions{};
  if (!o) return nullptr;
  o->auxFlag = 1;
  o->flagWord = kPocketResidualPass;
  o->byte3 = 1;
  o->integer1 = 1;
  o->point2Mode = 1;
  // Computed once, when the record is created; a later change of the tolerance factor does not
  // reach existing records.
  o->tolerance = GetContourToleranceFactor() * PointTolerance;
  return o;
}

void FreeToolPathOptions(ToolPathOptions* options) {
  if (!options) return;
  // The curves are copies made by AddExtraCurveOption, so they go with the record. The offset
  // overrides do not, and whoever holds them must fetch the list before this call.
  FreePtrListAndItems(options->extraCurves, FreeCurveItem);
  delete options;
}

// Stamps out the setters that store one value unchanged, without a range check. Setters that touch
// a second field or a list are written out below.
#define JV_OPTION_SETTER(name, type, field)                      \
  ToolPathOptions* name(ToolPathOptions* options, type value) { \
    options = Ensure(options);                                  \
    if (options) options->field = value;                        \
    return options;                                             \
  }

JV_OPTION_SETTER(SetToolRadiusOption, double, toolRadius)
JV_OPTION_SETTER(SetStepOverOption, double, stepOver)
JV_OPTION_SETTER(SetAngleOption, double, angle)
JV_OPTION_SETTER(SetInnerStartOption, std::uint8_t, innerStart)
JV_OPTION_SETTER(SetAuxFlagOption, std::uint8_t, auxFlag)
JV_OPTION_SETTER(SetToleranceOption, double, tolerance)
JV_OPTION_SETTER(SetOptionByte, std::uint8_t, optionByte)
JV_OPTION_SETTER(SetInteger1Option, std::int32_t, integer1)
JV_OPTION_SETTER(SetInteger2Option, std::int32_t, integer2)
JV_OPTION_SETTER(SetPoint2ModeOption, std::uint8_t, point2Mode)

#undef JV_OPTION_SETTER

double GetToolRadiusOption(const ToolPathOptions* o) { return o->toolRadius; }
double GetStepOverOption(const ToolPathOptions* o) { return o->stepOver; }
double GetAngleOption(const ToolPathOptions* o) { return o->angle; }
std::uint8_t GetInnerStartOption(const ToolPathOptions* o) { return o->innerStart; }
std::uint8_t GetAuxFlagOption(const ToolPathOptions* o) { return o->auxFlag; }
double GetToleranceOption(const ToolPathOptions* o) { return o->tolerance; }
std::uint8_t GetOptionByte(const ToolPathOptions* o) { return o->optionByte; }
std::int32_t GetInteger1Option(const ToolPathOptions* o) { return o->integer1; }
std::uint8_t GetPoint2ModeOption(const ToolPathOptions* o) { return o->point2Mode; }

// The point is read without a null test; ClearStartPointOption is the way to withdraw a start
// point.
ToolPathOptions* SetStartPointOption(ToolPathOptions* options, const Point2* point) {
  options = Ensure(options);
  if (options) {
    options->startPoint = *point;
    options->startValid = 1;
  }
  return options;
}

ToolPathOptions* ClearStartPointOption(ToolPathOptions* options) {
  options = Ensure(options);
  // Only the flag is dropped; the old coordinates stay in the record.
  if (options) options->startValid = 0;
  return options;
}

std::uint8_t GetStartPointOption(const ToolPathOptions* o, Point2* out) {
  // Copied even when the flag is 0, so the return value has to be tested before out is used.
  if (out) *out = o->startPoint;
  return o->startValid;
}

ToolPathOptions* SetResidualPassOption(ToolPathOptions* options, std::uint8_t flag) {
  options = Ensure(options);
  // Replaces the word instead of changing one bit: a word of 3 becomes 1 with a nonzero flag and 0
  // otherwise. Call this before SetFlagBitsOption, or the added bits are lost.
  if (options) options->flagWord = flag ? kPocketResidualPass : 0;
  return options;
}

ToolPathOptions* SetFlagBitsOption(ToolPathOptions* options, std::int32_t bits) {
  options = Ensure(options);
  // Bits are only ever added. On a new record, whose word is 1, adding 2 gives 3.
  if (options) options->flagWord |= bits;
  return options;
}

std::int32_t GetFlagBitsOption(const ToolPathOptions* o) { return o->flagWord; }
std::uint8_t GetResidualPassOption(const ToolPathOptions* o) {
  return (o->flagWord & kPocketResidualPass) ? 1 : 0;
}

// Stores a copy, so the caller keeps its own curve. A copy that cannot be appended is freed here,
// and the record is returned either way, so the result does not tell whether the curve was added.
ToolPathOptions* AddExtraCurveOption(ToolPathOptions* options, const Curve* curve) {
  options = Ensure(options);
  if (!options || !curve) return options;
  if (!options->extraCurves) options->extraCurves = NewPtrList();
  Curve* copy = options->extraCurves ? CopyCurve(curve) : nullptr;
  if (copy && !AppendPtrListItem(options->extraCurves, copy)) FreeCurve(copy);
  return options;
}

ToolPathOptions* AddExtraCurvesOption(ToolPathOptions* options, const PtrList* curves) {
  options = Ensure(options);
  for (void* c : PtrItems(curves)) AddExtraCurveOption(options, static_cast<const Curve*>(c));
  return options;
}

PtrList* GetExtraCurvesOption(const ToolPathOptions* o) { return o->extraCurves; }

ToolPathOptions* AddOffsetOverrideOption(ToolPathOptions* options, const void* key,
                                         const Point2* point, double distance) {
  options = Ensure(options);
  // The address of the list field is passed, not the list, so the callee can set the field while
  // it is still null.
  if (options) AddDistanceOverride(key, point, distance, &options->offsetOverrides);
  return options;
}

ToolPathOptions* AddOffsetOverridesOption(ToolPathOptions* options, PtrList* list) {
  options = Ensure(options);
  // An empty list returns early, which keeps offsetOverrides null when there is nothing to move.
  if (!options || GetPtrListCount(list) == 0) return options;
  if (!options->offsetOverrides) options->offsetOverrides = NewPtrList();
  if (options->offsetOverrides) ConcatPtrLists(options->offsetOverrides, list);
  return options;
}

PtrList* GetOffsetOverridesOption(const ToolPathOptions* o) { return o->offsetOverrides; }

ToolPathOptions* SetRealOption(ToolPathOptions* options, int index, double value) {
  options = Ensure(options);
  if (double* f = options ? RealField(options, index) : nullptr) *f = value;
  return options;
}

double GetRealOption(const ToolPathOptions* o, int index) {
  // The cast only lets the getter share the setter's lookup; nothing is written through the
  // pointer.
  const double* f = RealField(const_cast<ToolPathOptions*>(o), index);
  return f ? *f : 0;
}

ToolPathOptions* SetByteOption(ToolPathOptions* options, int index, std::uint8_t value) {
  options = Ensure(options);
  if (std::uint8_t* f = options ? ByteField(options, index) : nullptr) *f = value;
  return options;
}

std::uint8_t GetByteOption(const ToolPathOptions* o, int index) {
  const std::uint8_t* f = ByteField(const_cast<ToolPathOptions*>(o), index);
  return f ? *f : 0;
}

ToolPathOptions* SetPoint2Option(ToolPathOptions* options, const Point2* point) {
  options = Ensure(options);
  if (options) {
    options->point2 = *point;
    // Mode 3 marks point2 as set. A later SetPoint2ModeOption with another value makes
    // GetPoint2Option give false while the coordinates remain.
    options->point2Mode = 3;
  }
  return options;
}

bool GetPoint2Option(const ToolPathOptions* o, Point2* out) {
  if (out) *out = o->point2;
  return o->point2Mode == 3;
}

ToolPathOptions* SetPoint3Option(ToolPathOptions* options, const Point2* point) {
  options = Ensure(options);
  if (options) {
    options->point3 = *point;
    options->point3Valid = 1;
  }
  return options;
}

std::uint8_t GetPoint3Option(const ToolPathOptions* o, Point2* out) {
  if (out) *out = o->point3;
  return o->point3Valid;
}
