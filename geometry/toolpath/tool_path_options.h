// Parameters of the pocket routines. Setters take the record first and
// create it when it is null; they return the record, or null when creating
// it failed. Many fields are carried for callers only; no routine reads them.
#pragma once

#include <cstdint>

#include "geometry/base/curve.h"
#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

// flagWord bits of the contour-parallel pocket's residual work.
inline constexpr std::int32_t kPocketResidualPass = 1;
inline constexpr std::int32_t kPocketClipIslandResiduals = 2;
// Rings also for what lies deeper than the tool radius and no ring reaches
// (a step-over above the radius); not itself residual work.
inline constexpr std::int32_t kPocketReachEverything = 4;

struct ToolPathOptions {
  std::uint8_t optionByte;
  double toolRadius;
  double stepOver;
  double angle;  // radians from +X
  double real1, real2, real3, real4, real5;
  Point2 startPoint;
  std::uint8_t startValid;
  std::uint8_t innerStart;
  std::uint8_t auxFlag;
  std::int32_t flagWord;
  std::uint8_t byte2, byte3, byte4;
  std::int32_t integer1;
  Point2 point2;
  std::uint8_t point2Mode;
  Point2 point3;
  std::uint8_t point3Valid;
  std::uint8_t byte5;
  double real6, real7;
  PtrList* offsetOverrides;  // of DistanceOverride; not freed with the record
  std::uint8_t byte6;
  PtrList* extraCurves;  // of Curve, owned copies
  double real8;
  double tolerance;
  std::int32_t integer2;
};

ToolPathOptions* NewToolPathOptions();
void FreeToolPathOptions(ToolPathOptions* options);

ToolPathOptions* SetToolRadiusOption(ToolPathOptions* options, double radius);
ToolPathOptions* SetStepOverOption(ToolPathOptions* options, double step);
ToolPathOptions* SetAngleOption(ToolPathOptions* options, double radians);
double GetToolRadiusOption(const ToolPathOptions* options);
double GetStepOverOption(const ToolPathOptions* options);
double GetAngleOption(const ToolPathOptions* options);

ToolPathOptions* SetStartPointOption(ToolPathOptions* options, const Point2* point);
ToolPathOptions* ClearStartPointOption(ToolPathOptions* options);
// Copies startPoint to out and gives startValid.
std::uint8_t GetStartPointOption(const ToolPathOptions* options, Point2* out);

ToolPathOptions* SetInnerStartOption(ToolPathOptions* options, std::uint8_t flag);
ToolPathOptions* SetAuxFlagOption(ToolPathOptions* options, std::uint8_t flag);
std::uint8_t GetInnerStartOption(const ToolPathOptions* options);
std::uint8_t GetAuxFlagOption(const ToolPathOptions* options);

// Sets the whole flag word to 1 or 0.
ToolPathOptions* SetResidualPassOption(ToolPathOptions* options, std::uint8_t flag);
ToolPathOptions* SetFlagBitsOption(ToolPathOptions* options, std::int32_t bits);
std::int32_t GetFlagBitsOption(const ToolPathOptions* options);
std::uint8_t GetResidualPassOption(const ToolPathOptions* options);

ToolPathOptions* SetToleranceOption(ToolPathOptions* options, double value);
double GetToleranceOption(const ToolPathOptions* options);

ToolPathOptions* AddExtraCurveOption(ToolPathOptions* options, const Curve* curve);
ToolPathOptions* AddExtraCurvesOption(ToolPathOptions* options, const PtrList* curves);
PtrList* GetExtraCurvesOption(const ToolPathOptions* options);

ToolPathOptions* AddOffsetOverrideOption(ToolPathOptions* options, const void* key,
                                         const Point2* point, double distance);
// Moves every entry of list into the overrides; list is left empty.
ToolPathOptions* AddOffsetOverridesOption(ToolPathOptions* options, PtrList* list);
PtrList* GetOffsetOverridesOption(const ToolPathOptions* options);

ToolPathOptions* SetOptionByte(ToolPathOptions* options, std::uint8_t value);
std::uint8_t GetOptionByte(const ToolPathOptions* options);
// Reals 1 to 8; other indices are ignored (0 read).
ToolPathOptions* SetRealOption(ToolPathOptions* options, int index, double value);
double GetRealOption(const ToolPathOptions* options, int index);
// Bytes 2 to 6; other indices are ignored (0 read).
ToolPathOptions* SetByteOption(ToolPathOptions* options, int index, std::uint8_t value);
std::uint8_t GetByteOption(const ToolPathOptions* options, int index);
ToolPathOptions* SetInteger1Option(ToolPathOptions* options, std::int32_t value);
std::int32_t GetInteger1Option(const ToolPathOptions* options);
ToolPathOptions* SetInteger2Option(ToolPathOptions* options, std::int32_t value);
// Also sets point2Mode to 3; the getter gives whether point2Mode is 3.
ToolPathOptions* SetPoint2Option(ToolPathOptions* options, const Point2* point);
bool GetPoint2Option(const ToolPathOptions* options, Point2* out);
ToolPathOptions* SetPoint2ModeOption(ToolPathOptions* options, std::uint8_t mode);
std::uint8_t GetPoint2ModeOption(const ToolPathOptions* options);
// Also sets point3Valid; the getter gives point3Valid.
ToolPathOptions* SetPoint3Option(ToolPathOptions* options, const Point2* point);
std::uint8_t GetPoint3Option(const ToolPathOptions* options, Point2* out);
