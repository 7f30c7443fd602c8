/*
 * Holds drawing shapes read from a file as compact records that refer by index to shared points,
 * point lists, extras and layer names. The Add methods test a shape, count a rejected one under
 * its kind's name, and pass the rest to NewRecord, which stores everything or rolls back; the
 * caller then fills the kind's own fields through the returned pointer. Records, points and extras
 * each have a count beside their slots, and only entries below the count are live. The Read
 * methods check the index but not the kind, so a caller needs ReadHeader first to choose the
 * matching one.
 */
#include "import/panel/panel_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <utility>

#include "geometry/base/file_angles.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "platform/ui/ui_services.h"

namespace {


// std::hypot does not overflow while squaring, so the result is infinite only when a coordinate
// difference or the true length is out of range, or an input is infinite.
double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Lengths below the tolerance, NaN and infinite ones are refused alike.
// The drawing holds the lines the store takes.
static_assert(TPanelStore::kMinLength == jv::kMinFileLineLength);

// NaN and negative lengths fail the first comparison; infinity passes it and is caught by
// isfinite.
bool Usable(double length) { return length >= TPanelStore::kMinLength && std::isfinite(length); }

// True only if each angle passes IsFileAngle against a full turn in radians. Callers run this
// before ArcInOneTurn, so that a bad angle is counted as damaged and never folded.
bool FileAngles(std::initializer_list<double> angles) {
  for (double a : angles)
    if (!IsFileAngle(a, jv::kTwoPi)) return false;
  return true;
}

// Compares neighbours only: a list whose last point equals its first is not caught, and an empty
// or one-point list has no repeat.
bool HasRepeatedPoint(const TArrayDPoint& points) {
  for (size_t i = 1; i < points.size(); ++i)
    if (points[i] == points[i - 1]) return true;
  return false;
}

// One more slot at the end of a store of 32-bit positions; slots come in
// blocks, so no stored one is copied. A store that cannot grow counts as
// out of memory.
constexpr size_t kMaxRecords = std::numeric_limits<int32_t>::max();

// The limit keeps each index and count within int32_t: with 2147483647 slots the last index is
// 2147483646. The casts of size() to int32_t in this file rely on it. Callers catch
// std::bad_alloc, so the limit and a real lack of memory take the same path.
template <class T> void AppendSlot(TPanelSlots<T>& v) {
  if (v.size() == kMaxRecords) throw std::bad_alloc();
  v.emplace_back();
}

}  // namespace

// The names are the keys of LeftOut and Refused, so kinds that share a name share a count: a plain
// solid and a circle solid both add to SOLID. Kinds not listed fall through to DIMENSION, so a new
// kind that is no dimension needs its own case.
const char* PanelKindName(TEntitie kind) {
  switch (kind) {
    case TEntitie::etPoint: return "POINT";
    case TEntitie::etLine: return "LINE";
    case TEntitie::etCircle: return "CIRCLE";
    case TEntitie::etArc: return "ARC";
    case TEntitie::etElps: return "ELLIPSE";
    case TEntitie::etSolid:
    case TEntitie::etCircleSolid: return "SOLID";
    case TEntitie::etHatch: return "HATCH";
    case TEntitie::etSpln: return "SPLINE";
    case TEntitie::etText: return "TEXT";
    // Arrows and balloons point at something with a text, as a leader does.
    case TEntitie::etArrow:
    case TEntitie::etSecAr1:
    case TEntitie::etSecAr2:
    case TEntitie::etSecAr3:
    case TEntitie::etBaln: return "LEADER";
    default: return "DIMENSION";
  }
}

// The counts must go to zero together with their slots, because the Add methods compare the two to
// decide whether a new slot is needed. ExtMinX, ExtMinY, JwwPaperSize and the dimension scale keep
// their values.
void TPanelStore::Clear() {
  Records.clear();
  Points.clear();
  Extras.clear();
  PointLists.clear();
  RecordCount = 0;
  PointCount = 0;
  ExtraCount = 0;
  Layers.clear();
  layerIndex_.clear();
  LeftOut.clear();
  Refused.clear();
  DamagedValues = false;
  ReplacedCharacters = 0;
  NumberedLayers = 0;
  UnreadCodePage.clear();
  UnreadReferences.clear();
  PaperSpaceLeftOut = 0;
  UnplacedCircleSolids = 0;
  ParagraphsTaken = 0;
  Copies.Restart();
}

// Counts a shape left out because its numbers cannot be used, such as a non-finite radius or
// point. It only counts: the caller has to leave by itself, or the shape would still be stored.
bool TPanelStore::Damaged(TEntitie kind) {
  ++LeftOut[PanelKindName(kind)];
  return false;
}

// Counts a shape that is well formed as numbers but too small or degenerate to draw, separately
// from the damaged ones in LeftOut.
void TPanelStore::Refuse(TEntitie kind) { ++Refused[PanelKindName(kind)]; }

// Moves the contents instead of copying them, and replaces whatever this store held. The dimension
// scale and sizes are not taken over. The source must be a different store, since it is cleared at
// the end.
void TPanelStore::TakeRecordsOf(TPanelStore&& source) {
  Records = std::move(source.Records);
  RecordCount = std::exchange(source.RecordCount, 0);
  Points = std::move(source.Points);
  PointCount = std::exchange(source.PointCount, 0);
  Extras = std::move(source.Extras);
  ExtraCount = std::exchange(source.ExtraCount, 0);
  PointLists = std::move(source.PointLists);
  Layers = std::move(source.Layers);
  layerIndex_ = std::move(source.layerIndex_);
  ExtMinX = source.ExtMinX;
  ExtMinY = source.ExtMinY;
  JwwPaperSize = source.JwwPaperSize;
  LeftOut = std::move(source.LeftOut);
  Refused = std::move(source.Refused);
  DamagedValues = source.DamagedValues;
  ReplacedCharacters = source.ReplacedCharacters;
  NumberedLayers = source.NumberedLayers;
  UnreadCodePage = std::move(source.UnreadCodePage);
  UnreadReferences = std::move(source.UnreadReferences);
  PaperSpaceLeftOut = source.PaperSpaceLeftOut;
  UnplacedCircleSolids = source.UnplacedCircleSolids;
  ParagraphsTaken = source.ParagraphsTaken;
  Copies = std::move(source.Copies);
  // Needed even after the moves: a moved-from TPanelSlots has given up its blocks but still holds
  // its old size_, and Clear sets that back to zero so the source can be filled again.
  source.Clear();
}

// Hands out the index of the next record, or -1 after a beep when memory fails. The slot is not
// reset here; NewRecord does that.
int32_t TPanelStore::AddDBase() {
  try {
    // After a rollback RecordCount is below Records.size(), and the spare slot is used again. A
    // new one is appended only when the two are equal.
    if (RecordCount == static_cast<int32_t>(Records.size())) AppendSlot(Records);
  } catch (const std::bad_alloc&) {
    jv::Ui().Beep();
    return -1;
  }
  return RecordCount++;
}

// Works as AddDBase does, reusing slots left by a rollback. The returned index is what a record
// keeps in P1 to P4; -1 means the point was not stored.
int32_t TPanelStore::CreatePoint(double x, double y) {
  try {
    if (PointCount == static_cast<int32_t>(Points.size())) AppendSlot(Points);
  } catch (const std::bad_alloc&) {
    jv::Ui().Beep();
    return -1;
  }
  Points[PointCount] = {x, y};
  return PointCount++;
}

// Stores a copy of the whole list and returns its index, or -1 when memory fails. Lists have no
// separate count: the vector's size is the count, so a rollback really shortens it.
int32_t TPanelStore::CreateMultiPoint(const TArrayDPoint& points) {
  try {
    PointLists.push_back(points);
  } catch (const std::bad_alloc&) {
    jv::Ui().Beep();
    return -1;
  }
  return static_cast<int32_t>(PointLists.size()) - 1;
}

// Returns the index of an existing layer of that name, or appends one; -1 when memory fails.
// layerIndex_ is only a hint and is checked against Layers. Say "A" was stored at 3 and rolled
// back, and "B" then took 3: looking up "A" finds 3, sees "B" there, and adds "A" at 4.
int32_t TPanelStore::AddLayer(const std::string& name) {
  // An entry whose layer is not there (cut back, or never stored) does not count.
  const auto found = layerIndex_.find(name);
  if (found != layerIndex_.end() && found->second < static_cast<int32_t>(Layers.size()) &&
      Layers[found->second] == name)
    return found->second;
  try {
    // If push_back fails after this, the entry points just past the end of Layers, which the size
    // check above rejects at the next lookup.
    layerIndex_[name] = static_cast<int32_t>(Layers.size());
    Layers.push_back(name);
  } catch (const std::bad_alloc&) {
    jv::Ui().Beep();
    return -1;
  }
  return static_cast<int32_t>(Layers.size()) - 1;
}

// An index outside the list gives an empty name, not an error.
std::string TPanelStore::QueryLayer(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(Layers.size())) return {};
  return Layers[index];
}

// Tests against PointCount and not Points.size(), so slots left over from a rollback are not
// visible. An index of -1, which marks an unused point of a record, gives a default point.
TDPoint TPanelStore::GetPoint(int32_t index) const {
  if (index < 0 || index >= PointCount) return {};
  return Points[index];
}

void TPanelStore::GetPoint(int32_t index, double& x, double& y) const {
  const TDPoint p = GetPoint(index);
  x = p.X;
  y = p.Y;
}

// The single place where a record is put together. It takes at most four points, since at[] has
// four places. Null means nothing was stored: either a point was not finite, which is counted as
// damaged, or memory ran out, which beeps but is not counted. Otherwise the caller sets the
// remaining fields through the returned pointer, which stays good while more records are added.
TDrawBase* TPanelStore::NewRecord(TEntitie kind, int style, int width, int color, const std::string& layer,
                                  std::initializer_list<TDPoint> points, const TArrayDPoint* list, bool extra) {
  // A point at infinity (overflowing arithmetic of a reader) has no place
  // in a drawing, in a list of points neither.
  const auto finite = [](const TDPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); };
  // Checked before anything is stored, so this exit needs no rollback.
  if (!std::all_of(points.begin(), points.end(), finite) ||
      (list && !std::all_of(list->begin(), list->end(), finite))) {
    Damaged(kind);
    return nullptr;
  }
  // The state to return to. Restoring the counts is enough for records, points and extras, whose
  // slots stay and are reused; lists and layers are cut back to their old length. A layer cut off
  // here leaves its layerIndex_ entry behind, which AddLayer copes with.
  const int32_t records = RecordCount, pointCount = PointCount, extras = ExtraCount;
  const size_t lists = PointLists.size(), layers = Layers.size();
  const auto undo = [&] {
    RecordCount = records;
    PointCount = pointCount;
    ExtraCount = extras;
    PointLists.resize(lists);
    Layers.resize(layers);
    return nullptr;
  };
  const int32_t index = AddDBase();
  if (index < 0) return undo();
  int32_t at[4] = {-1, -1, -1, -1};
  int n = 0;
  for (const TDPoint& p : points) {
    at[n] = CreatePoint(p.X, p.Y);
    // n moves on even when the point failed, but then the whole record is undone, so no -1 from a
    // failure ever reaches a stored record.
    if (at[n++] < 0) return undo();
  }
  const int32_t listIndex = list ? CreateMultiPoint(*list) : -1;
  if (list && listIndex < 0) return undo();
  int32_t extraIndex = -1;
  if (extra) {
    try {
      if (ExtraCount == static_cast<int32_t>(Extras.size())) AppendSlot(Extras);
    } catch (const std::bad_alloc&) {
      jv::Ui().Beep();
      return undo();
    }
    extraIndex = ExtraCount++;
    // A reused slot can still hold the values of a record that was rolled back, so it is reset
    // before use.
    Extras[extraIndex] = TDrawExtra{};
  }
  const int32_t layerIndex = AddLayer(layer);
  if (layerIndex < 0) return undo();
  TDrawBase& r = Records[index];
  // Reset for the same reason as the extra; fields not set below, such as Closed and the arrows,
  // would otherwise keep old values.
  r = TDrawBase{};
  r.Kind = kind;
  // Style, width and colour are kept in one byte each, so only 0 to 255 come back unchanged.
  r.LineStyle = static_cast<uint8_t>(style);
  r.LineWidth = static_cast<uint8_t>(width);
  r.Color = static_cast<uint8_t>(color);
  r.Layer = layerIndex;
  r.P1 = at[0];
  r.P2 = at[1];
  r.P3 = at[2];
  r.P4 = at[3];
  r.List = listIndex;
  r.Extra = extraIndex;
  return &r;
}

// Needs no check of its own: NewRecord counts a point that is not finite as damaged.
void TPanelStore::AddPoint(double x, double y, int color, const std::string& layer) {
  NewRecord(TEntitie::etPoint, 0, 0, color, layer, {{x, y}});
}

void TPanelStore::AddLine(double x1, double y1, double x2, double y2, int style, int width, int color,
                          const std::string& layer) {
  const double length = Distance(x1, y1, x2, y2);
  // There is no return here because a non-finite length also fails Usable below. Two finite ends
  // can still get here: x from -1e308 to 1e308 overflows to infinity.
  if (!std::isfinite(length)) Damaged(TEntitie::etLine);
  // A line that is a point draws nothing; a shorter one than the drawing
  // holds is lost, and named.
  if (!Usable(length)) {
    // The finite test keeps a line already counted as damaged from being counted as refused too; a
    // length of exactly 0 is dropped without any count.
    if (length > 0 && std::isfinite(length)) Refuse(TEntitie::etLine);
    return;
  }
  NewRecord(TEntitie::etLine, style, width, color, layer, {{x1, y1}, {x2, y2}});
}

void TPanelStore::AddCircle(double cx, double cy, double r, int style, int width, int color,
                            const std::string& layer) {
  if (!std::isfinite(r)) {
    Damaged(TEntitie::etCircle);
    return;
  }
  // Reached with a finite radius only, so this refuses zero, negative and too small ones.
  if (!Usable(r)) return Refuse(TEntitie::etCircle);
  if (TDrawBase* d = NewRecord(TEntitie::etCircle, style, width, color, layer, {{cx, cy}}, nullptr, true))
    ExtraFor(*d).Radius = r;
}

void TPanelStore::AddArc(double cx, double cy, double r, double a1, double a2, int style, int width, int color,
                         const std::string& layer) {
  // Both angles are tested before they are folded into one turn below. A bad number counts as
  // damaged, while a finite but too small radius is refused further down.
  if (!std::isfinite(r) || !FileAngles({a1, a2})) {
    Damaged(TEntitie::etArc);
    return;
  }
  // Angles many turns apart run from where each lies in the turn, as every
  // reader takes them.
  const ArcAngles turn = ArcInOneTurn(a1, a2, jv::kTwoPi);
  a1 = turn.start;
  a2 = turn.end;
  if (!Usable(r)) return Refuse(TEntitie::etArc);
  if (TDrawBase* d = NewRecord(TEntitie::etArc, style, width, color, layer, {{cx, cy}}, nullptr, true)) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Radius = r;
    extra.StartAngle = a1;
    extra.EndAngle = a2;
  }
}

// Takes the same steps as AddArc, but both radii have to be usable. The rotation is tested as an
// angle and stored as given; only the start and end angles are folded into one turn.
void TPanelStore::AddElps(double cx, double cy, double rotation, double rx, double ry, double a1, double a2,
                          int style, int width, int color, const std::string& layer) {
  if (!std::isfinite(rx) || !std::isfinite(ry) || !FileAngles({rotation, a1, a2})) {
    Damaged(TEntitie::etElps);
    return;
  }
  const ArcAngles turn = ArcInOneTurn(a1, a2, jv::kTwoPi);
  a1 = turn.start;
  a2 = turn.end;
  if (!Usable(rx) || !Usable(ry)) return Refuse(TEntitie::etElps);
  if (TDrawBase* d = NewRecord(TEntitie::etElps, style, width, color, layer, {{cx, cy}}, nullptr, true)) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Rotation = rotation;
    extra.RadiusX = rx;
    extra.RadiusY = ry;
    extra.StartAngle = a1;
    extra.EndAngle = a2;
  }
}

void TPanelStore::AddSolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           int color, const std::string& layer) {
  // Only the sides 1-2 and 2-3 must have two different ends. Points 3 and 4 may coincide, so a
  // triangle given as four points is kept.
  if ((x1 == x2 && y1 == y2) || (x2 == x3 && y2 == y3)) return Refuse(TEntitie::etSolid);
  NewRecord(TEntitie::etSolid, 0, 0, color, layer, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

// The outline goes into PointLists and the record holds its index in List; P1 to P4 stay -1.
void TPanelStore::AddHatch(const TArrayDPoint& points, int color, const std::string& layer) {
  if (HasRepeatedPoint(points)) return Refuse(TEntitie::etHatch);
  NewRecord(TEntitie::etHatch, 0, 0, color, layer, {}, &points);
}

// Brings the different fills to one form before testing: a shape that goes all round gets the
// angles 0 to a full turn, and a fill other than a ring gets an inner size of 0. The order
// matters, as the final test relies on these settled values.
void TPanelStore::AddCircleSolid(const TCircleSolid& solid, int color, const std::string& layer) {
  TCircleSolid s = solid;
  if (!std::isfinite(s.RadiusX) || !std::isfinite(s.RadiusY) || !std::isfinite(s.Inner) ||
      !FileAngles({s.Rotation, s.StartAngle, s.EndAngle})) {
    Damaged(TEntitie::etCircleSolid);
    return;
  }
  const ArcAngles turn = ArcInOneTurn(s.StartAngle, s.EndAngle, jv::kTwoPi);
  // Needs end above start as well, so that a sector with no sweep does not become a full disc; it
  // stays empty and is refused below.
  const bool allRound =
      s.Fill == TSolidFill::Whole || (turn.end > turn.start && WholeTurnsApart(turn.end - turn.start, jv::kTwoPi));
  s.StartAngle = allRound ? 0 : turn.start;
  s.EndAngle = allRound ? jv::kTwoPi : turn.end;
  // A sector or segment of a whole turn fills the whole disc.
  if (allRound && s.Fill != TSolidFill::Ring) s.Fill = TSolidFill::Whole;
  if (s.Fill != TSolidFill::Ring) s.Inner = 0;
  const bool ring = s.Fill == TSolidFill::Ring;
  // Inner is a fraction of the radii, not a length, so it must be below 1 and the hole must be
  // usable across its smaller radius. With radii 10 and 4 and Inner 0.5 the tested length is 0.5 *
  // 4 = 2. The negated comparisons also refuse NaN.
  if (!Usable(s.RadiusX) || !Usable(s.RadiusY) || !(s.EndAngle > s.StartAngle) ||
      (ring && !(s.Inner < 1 && Usable(s.Inner * std::min(s.RadiusX, s.RadiusY)))))
    return Refuse(TEntitie::etCircleSolid);
  if (TDrawBase* d = NewExtraRecord(TEntitie::etCircleSolid, color, layer, {s.Centre})) {
    // Circle solids keep their fill in Closed and their inner fraction in Offset; CircleSolidOf
    // reads them back from the same two fields, so both places must change together.
    d->Closed = static_cast<uint8_t>(s.Fill);
    TDrawExtra& extra = ExtraFor(*d);
    extra.Rotation = s.Rotation;
    extra.RadiusX = s.RadiusX;
    extra.RadiusY = s.RadiusY;
    extra.StartAngle = s.StartAngle;
    extra.EndAngle = s.EndAngle;
    extra.Offset = s.Inner;
  }
}

void TPanelStore::AddSpline(const TArrayDPoint& points, bool closed, int style, int width, int color,
                            const std::string& layer) {
  // Two points are not enough for a spline here, and neighbouring points must differ.
  if (points.size() < 3 || HasRepeatedPoint(points)) return Refuse(TEntitie::etSpln);
  if (TDrawBase* d = NewRecord(TEntitie::etSpln, style, width, color, layer, {}, &points)) d->Closed = closed;
}

// Refused when points 2 and 3 are too close together; point 1 is not part of that test.
void TPanelStore::AddDim(double x1, double y1, double x2, double y2, double x3, double y3, double angle,
                         uint8_t arrow1, uint8_t arrow2, int color, const std::string& text, const std::string& layer) {
  if (!Usable(Distance(x2, y2, x3, y3))) return Refuse(TEntitie::etDim);
  if (TDrawBase* d = NewExtraRecord(TEntitie::etDim, color, layer, {{x1, y1}, {x2, y2}, {x3, y3}})) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Angle = angle;
    d->Arrow1 = arrow1;
    d->Arrow2 = arrow2;
    extra.Text = text;
  }
}

void TPanelStore::AddDimPie(double x1, double y1, double x2, double y2, double r, uint8_t arrow1, uint8_t arrow2,
                            int color, const std::string& text, const std::string& layer) {
  if (TDrawBase* d = NewExtraRecord(TEntitie::etDimPie, color, layer, {{x1, y1}, {x2, y2}})) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Radius = r;
    d->Arrow1 = arrow1;
    d->Arrow2 = arrow2;
    extra.Text = text;
  }
}

// Shared by AddDimR and AddDimRin, whose records differ only in kind. The single arrow goes into
// Arrow, while dimensions with two ends use Arrow1 and Arrow2.
void TPanelStore::AddRadiusRecord(TEntitie kind, double x1, double y1, double x2, double y2, double r, double offset,
                                  uint8_t arrow, int color, const std::string& text, const std::string& layer) {
  if (TDrawBase* d = NewExtraRecord(kind, color, layer, {{x1, y1}, {x2, y2}})) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Radius = r;
    extra.Offset = offset;
    d->Arrow = arrow;
    extra.Text = text;
  }
}

void TPanelStore::AddDimR(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow,
                          int color, const std::string& text, const std::string& layer) {
  AddRadiusRecord(TEntitie::etDimR, x1, y1, x2, y2, r, offset, arrow, color, text, layer);
}

void TPanelStore::AddDimRin(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow,
                            int color, const std::string& text, const std::string& layer) {
  AddRadiusRecord(TEntitie::etDimRin, x1, y1, x2, y2, r, offset, arrow, color, text, layer);
}

void TPanelStore::AddDimAngl(double x1, double y1, double x2, double y2, double a1, double a2, double dist1,
                             double dist2, uint8_t arrow1, uint8_t arrow2, int color, const std::string& text,
                             const std::string& layer) {
  if (TDrawBase* d = NewExtraRecord(TEntitie::etDimAngl, color, layer, {{x1, y1}, {x2, y2}})) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.StartAngle = a1;
    extra.EndAngle = a2;
    extra.Dist1 = dist1;
    extra.Dist2 = dist2;
    d->Arrow1 = arrow1;
    d->Arrow2 = arrow2;
    extra.Text = text;
  }
}

void TPanelStore::AddDimCf(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow,
                           int color, const std::string& text, const std::string& layer) {
  if (TDrawBase* d = NewExtraRecord(TEntitie::etDimCf, color, layer, {{x1, y1}, {x2, y2}, {x3, y3}})) {
    d->Arrow = arrow;
    ExtraFor(*d).Text = text;
  }
}

void TPanelStore::AddText(double x, double y, double angle, double height, int color, const std::string& text,
                          const std::string& layer) {
  // An unusable height counts as damaged, as a bad angle does, so text is not entered in Refused.
  if (!FileAngles({angle}) || !IsFileScale(height)) {
    Damaged(TEntitie::etText);
    return;
  }
  if (TDrawBase* d = NewExtraRecord(TEntitie::etText, color, layer, {{x, y}})) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Angle = angle;
    extra.Height = height;
    extra.Text = text;
  }
}

void TPanelStore::AddTxArrow(double x1, double y1, double x2, double y2, uint8_t arrow, int color,
                             const std::string& text, const std::string& layer) {
  if (TDrawBase* d = NewExtraRecord(TEntitie::etArrow, color, layer, {{x1, y1}, {x2, y2}})) {
    d->Arrow = arrow;
    ExtraFor(*d).Text = text;
  }
}

void TPanelStore::AddSecAr1(double x1, double y1, double x2, double y2, uint8_t arrow, int color,
                            const std::string& layer) {
  if (TDrawBase* d = NewRecord(TEntitie::etSecAr1, 0, 0, color, layer, {{x1, y1}, {x2, y2}})) d->Arrow = arrow;
}

void TPanelStore::AddSecAr2(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow,
                            int color, const std::string& layer) {
  if (TDrawBase* d = NewRecord(TEntitie::etSecAr2, 0, 0, color, layer, {{x1, y1}, {x2, y2}, {x3, y3}}))
    d->Arrow = arrow;
}

void TPanelStore::AddSecAr3(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            uint8_t arrow, int color, const std::string& layer) {
  if (TDrawBase* d =
          NewRecord(TEntitie::etSecAr3, 0, 0, color, layer, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}))
    d->Arrow = arrow;
}

void TPanelStore::AddBaln(double x1, double y1, double x2, double y2, double r, uint8_t arrow, int color,
                          const std::string& text, const std::string& layer) {
  if (TDrawBase* d = NewExtraRecord(TEntitie::etBaln, color, layer, {{x1, y1}, {x2, y2}})) {
    TDrawExtra& extra = ExtraFor(*d);
    extra.Radius = r;
    d->Arrow = arrow;
    extra.Text = text;
  }
}

// ---- reading back -------------------------------------------------------------

const TDrawExtra& TPanelStore::ExtraOf(const TDrawBase& record) const {
  // One shared default object, so a reference can be returned for records whose Extra is -1; they
  // read as default values instead of failing.
  static const TDrawExtra kNone;
  return record.Extra >= 0 && record.Extra < ExtraCount ? Extras[record.Extra] : kNone;
}

// Gives a view for walking all live records without an index lookup for each. 5000 records come as
// two runs, 4096 from the first block and 904 from the second. RecordCount is passed so that
// rolled-back slots stay out. The view points into this store's blocks, so it must not be used
// after the store is cleared or destroyed.
TPanelRecords TPanelStore::RecordRuns() const {
  return {Records.Runs(static_cast<size_t>(RecordCount)), &Points, static_cast<size_t>(PointCount), PointLists,
          &Extras, static_cast<size_t>(ExtraCount)};
}

// An index out of range, such as the -1 of a record with no list, gives a shared empty list.
const TArrayDPoint& TPanelRecords::List(int32_t index) const {
  static const TArrayDPoint kNone;
  return index >= 0 && static_cast<size_t>(index) < Lists.size() ? Lists[index] : kNone;
}

const TDrawExtra& TPanelRecords::Extra(const TDrawBase& record) const {
  static const TDrawExtra kNone;  // as TPanelStore::ExtraOf
  return record.Extra >= 0 && static_cast<size_t>(record.Extra) < ExtraCount ? (*Extras)[record.Extra] : kNone;
}

namespace {

// Turns the stored fields back into a solid, for both TPanelStore and TPanelRecords, so the two
// cannot differ in how they read one.
TCircleSolid CircleSolidOf(const TDrawBase& record, const TDPoint& centre, const TDrawExtra& extra) {
  TCircleSolid s;
  s.Centre = centre;
  s.Rotation = extra.Rotation;
  s.RadiusX = extra.RadiusX;
  s.RadiusY = extra.RadiusY;
  s.StartAngle = extra.StartAngle;
  s.EndAngle = extra.EndAngle;
  // A byte above the value of Ring is no known fill and is read as Whole, so the cast never gives
  // a value past Ring.
  s.Fill = record.Closed <= static_cast<uint8_t>(TSolidFill::Ring) ? static_cast<TSolidFill>(record.Closed)
                                                                   : TSolidFill::Whole;
  s.Inner = extra.Offset;
  return s;
}

}  // namespace

TCircleSolid TPanelRecords::CircleSolid(const TDrawBase& record) const {
  return CircleSolidOf(record, Pt(record.P1), Extra(record));
}

// The bounds check behind the Read methods: null for a negative index or one at or above
// RecordCount, even if a spare slot exists there.
const TDrawBase* TPanelStore::At(int32_t index) const {
  return index >= 0 && index < RecordCount ? &Records[index] : nullptr;
}

namespace {

void Out(const TDPoint& p, double& x, double& y) {
  x = p.X;
  y = p.Y;
}

}  // namespace

// Returns false and leaves the outputs alone when the index is not a live record, as the other
// Read methods do. The kind it gives tells the caller which of them fits.
bool TPanelStore::ReadHeader(int32_t index, int& kind, int& style, int& width, int& color,
                             std::string& layer) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  kind = static_cast<int>(r->Kind);
  style = r->LineStyle;
  width = r->LineWidth;
  color = r->Color;
  layer = QueryLayer(r->Layer);
  return true;
}

bool TPanelStore::ReadPoint(int32_t index, double& x, double& y) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x, y);
  return true;
}

bool TPanelStore::ReadLine(int32_t index, double& x1, double& y1, double& x2, double& y2) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  return true;
}

bool TPanelStore::ReadCircle(int32_t index, double& cx, double& cy, double& rad) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), cx, cy);
  rad = ExtraOf(*r).Radius;
  return true;
}

bool TPanelStore::ReadArc(int32_t index, double& cx, double& cy, double& rad, double& a1, double& a2) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), cx, cy);
  rad = ExtraOf(*r).Radius;
  a1 = ExtraOf(*r).StartAngle;
  a2 = ExtraOf(*r).EndAngle;
  return true;
}

bool TPanelStore::ReadElps(int32_t index, double& cx, double& cy, double& rotation, double& rx, double& ry,
                           double& a1, double& a2) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), cx, cy);
  rotation = ExtraOf(*r).Rotation;
  rx = ExtraOf(*r).RadiusX;
  ry = ExtraOf(*r).RadiusY;
  a1 = ExtraOf(*r).StartAngle;
  a2 = ExtraOf(*r).EndAngle;
  return true;
}

bool TPanelStore::ReadSolid(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                            double& x4, double& y4) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  Out(Pt(r->P3), x3, y3);
  Out(Pt(r->P4), x4, y4);
  return true;
}

bool TPanelStore::ReadHatch(int32_t index, TArrayDPoint& points) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  // The caller's list is replaced in every case; a record with no valid list empties it.
  points = r->List >= 0 && r->List < static_cast<int32_t>(PointLists.size()) ? PointLists[r->List] : TArrayDPoint{};
  return true;
}

bool TPanelStore::ReadCircleSolid(int32_t index, TCircleSolid& solid) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  solid = CircleSolidOf(*r, Pt(r->P1), ExtraOf(*r));
  return true;
}

bool TPanelStore::ReadSpline(int32_t index, TArrayDPoint& points, bool& closed) const {
  // A spline stores its points as a hatch does. Once ReadHatch succeeds the index is known to be
  // good, so Records can be used directly below.
  if (!ReadHatch(index, points)) return false;
  closed = Records[index].Closed != 0;
  return true;
}

bool TPanelStore::ReadDim(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                          double& angle, uint8_t& arrow1, uint8_t& arrow2, std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  Out(Pt(r->P3), x3, y3);
  angle = ExtraOf(*r).Angle;
  arrow1 = r->Arrow1;
  arrow2 = r->Arrow2;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadDimPie(int32_t index, double& x1, double& y1, double& x2, double& y2, double& rad,
                             uint8_t& arrow1, uint8_t& arrow2, std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  rad = ExtraOf(*r).Radius;
  arrow1 = r->Arrow1;
  arrow2 = r->Arrow2;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadDimR(int32_t index, double& x1, double& y1, double& x2, double& y2, double& rad,
                           double& offset, uint8_t& arrow, std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  rad = ExtraOf(*r).Radius;
  offset = ExtraOf(*r).Offset;
  arrow = r->Arrow;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadDimRin(int32_t index, double& x1, double& y1, double& x2, double& y2, double& rad,
                             double& offset, uint8_t& arrow, std::string& text) const {
  // Both radius dimensions are stored by AddRadiusRecord with the same fields, so one reader
  // serves both.
  return ReadDimR(index, x1, y1, x2, y2, rad, offset, arrow, text);
}

bool TPanelStore::ReadDimAngl(int32_t index, double& x1, double& y1, double& x2, double& y2, double& a1,
                              double& a2, double& dist1, double& dist2, uint8_t& arrow1, uint8_t& arrow2,
                              std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  a1 = ExtraOf(*r).StartAngle;
  a2 = ExtraOf(*r).EndAngle;
  dist1 = ExtraOf(*r).Dist1;
  dist2 = ExtraOf(*r).Dist2;
  arrow1 = r->Arrow1;
  arrow2 = r->Arrow2;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadDimCf(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                            uint8_t& arrow, std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  Out(Pt(r->P3), x3, y3);
  arrow = r->Arrow;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadText(int32_t index, double& x, double& y, double& angle, double& height,
                           std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x, y);
  angle = ExtraOf(*r).Angle;
  height = ExtraOf(*r).Height;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadTxArrow(int32_t index, double& x1, double& y1, double& x2, double& y2, uint8_t& arrow,
                              std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  arrow = r->Arrow;
  text = ExtraOf(*r).Text;
  return true;
}

bool TPanelStore::ReadSecAr1(int32_t index, double& x1, double& y1, double& x2, double& y2, uint8_t& arrow) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  arrow = r->Arrow;
  return true;
}

bool TPanelStore::ReadSecAr2(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                             uint8_t& arrow) const {
  // Points 1 and 2 and the arrow are stored alike for the three section arrows, so each reader
  // builds on the one before and adds a point. The index check in ReadSecAr1 covers the direct
  // access to Records here and in ReadSecAr3.
  if (!ReadSecAr1(index, x1, y1, x2, y2, arrow)) return false;
  Out(Pt(Records[index].P3), x3, y3);
  return true;
}

bool TPanelStore::ReadSecAr3(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                             double& x4, double& y4, uint8_t& arrow) const {
  if (!ReadSecAr2(index, x1, y1, x2, y2, x3, y3, arrow)) return false;
  Out(Pt(Records[index].P4), x4, y4);
  return true;
}

bool TPanelStore::ReadBaln(int32_t index, double& x1, double& y1, double& x2, double& y2, double& rad,
                           uint8_t& arrow, std::string& text) const {
  const TDrawBase* r = At(index);
  if (!r) return false;
  Out(Pt(r->P1), x1, y1);
  Out(Pt(r->P2), x2, y2);
  rad = ExtraOf(*r).Radius;
  arrow = r->Arrow;
  text = ExtraOf(*r).Text;
  return true;
}

// ---- dimensions -----------------------------------------------------------------

void TPanelStore::SetDimScale(double value) {
  dimScale_ = value;
  const TPanelDimSizes paper;  // the sizes at scale 1
  dimSizes_.ExtensionGap = value * paper.ExtensionGap;
  dimSizes_.ArrowRoom = value * paper.ArrowRoom;
  dimSizes_.ExtensionOvershoot = value * paper.ExtensionOvershoot;
  dimSizes_.CharPitch = value * paper.CharPitch;
  dimSizes_.TextGap = value * paper.TextGap;
  dimSizes_.ArrowHalfWidth = value * paper.ArrowHalfWidth;
  dimSizes_.ArrowLength = value * paper.ArrowLength;
}

// Writes the value with DimRound decimals, independent of the locale. A DimRound outside 0 to 4
// gives an empty text.
std::string TPanelStore::Num2DimText(double value, bool trimZeros) const {
  if (DimRound < 0 || DimRound > 4) return {};
  // Large enough for any double: up to 309 digits before the point, a sign, the point and four
  // decimals.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, DimRound);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  // Only a text with a point is trimmed, so 100 with no decimals keeps its zeros. With three
  // decimals 12.5 goes from "12.500" to "12.5", and 12 goes from "12.000" to "12." and then loses
  // the point.
  if (trimZeros && text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}
