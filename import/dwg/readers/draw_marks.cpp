/*
 * Gives each entity a draw event whose function pointer does nothing when called and only tells
 * which drawing routine the entity needs. SetDraw asks DrawRoutineOf for the routine, DrawEventOf
 * turns that into a mark, and the entity stores it. The routine comes from a table of classes in
 * which the most derived match wins. The answer is kept per class and thread, so the table is
 * searched once for each class a thread meets.
 */
#include "import/dwg/readers/draw_marks.h"

#include <array>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/flat_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layouts.h"

namespace jv::dwg {

namespace {

using R = TcdDrawRoutine;

// Ties a routine to a class test. The test also accepts derived classes, so several entries can
// match one entity and Depth has to decide.
struct Entry {
  R Routine;
  bool (*Is)(const TcdDXFEntity*);
  int Depth;  // how many listed classes the class is one of, itself included
};

// Carries the types alone; an empty object of it lets Make deduce them.
template <class... Classes> struct ClassList {};

// The bodies of regions, solids and bodies stand under their common base.
using Listed = ClassList<TcdDXFLine, TcdDXFSolid, TcdDXFCircle, TcdDXFArc, TcdDXFEllipse, TcdDXFPolyline,
                         TcdDXFLWPolyline, TcdDXFSpline, TcdDXFInsert, TcdDXFDimension, TcdDXFMText, TcdDXFText,
                         TcdDXFAttdef, TcdDXF3dFace, TcdDXFPoint, TcdCADHatch, TcdDXFAttrib, TcdDXFImageEnt,
                         TcdDXFViewport, TcdDXFLeader, TcdDXFACISEntity, TcdDXFGradient, TcdFlatPoly,
                         TcdDXFOle2Frame, TcdCADPolyPolygon, TcdCADGradientPolygon, TcdCADCurvePolygon,
                         TcdFlatHatch>;

template <class T> bool IsA(const TcdDXFEntity* e) { return dynamic_cast<const T*>(e) != nullptr; }

// Counts the listed classes that are T or a base of T. An image entity builds on TcdDXFSolid, so
// its depth is at least one more than the solid's and it gets RasterImage, not Solid.
template <class T, class... All> Entry Make(R Routine, ClassList<All...>) {
  return {Routine, IsA<T>, (0 + ... + (std::is_base_of_v<All, T> ? 1 : 0))};
}

// Holds the same classes as Listed. A class added to one must be added to the other, or depths no
// longer rank it properly, and the array size has to follow.
const std::array<Entry, 28> kTable = {
    Make<TcdDXFLine>(R::Line, Listed{}),          Make<TcdDXFSolid>(R::Solid, Listed{}),
    Make<TcdDXFCircle>(R::Circle, Listed{}),      Make<TcdDXFArc>(R::Arc, Listed{}),
    Make<TcdDXFEllipse>(R::Arc, Listed{}),        Make<TcdDXFPolyline>(R::Polyline, Listed{}),
    Make<TcdDXFLWPolyline>(R::Polyline, Listed{}), Make<TcdDXFSpline>(R::Spline, Listed{}),
    Make<TcdDXFInsert>(R::Insert, Listed{}),      Make<TcdDXFDimension>(R::Insert, Listed{}),
    Make<TcdDXFMText>(R::Insert, Listed{}),       Make<TcdDXFText>(R::Text, Listed{}),
    Make<TcdDXFAttdef>(R::Text, Listed{}),        Make<TcdDXF3dFace>(R::Face, Listed{}),
    Make<TcdDXFPoint>(R::Point, Listed{}),        Make<TcdCADHatch>(R::Hatch, Listed{}),
    Make<TcdDXFAttrib>(R::Text, Listed{}),        Make<TcdDXFImageEnt>(R::RasterImage, Listed{}),
    Make<TcdDXFViewport>(R::Viewport, Listed{}),  Make<TcdDXFLeader>(R::Leader, Listed{}),
    Make<TcdDXFACISEntity>(R::ACIS, Listed{}),    Make<TcdDXFGradient>(R::Hatch, Listed{}),
    Make<TcdFlatPoly>(R::FlatPoly, Listed{}),     Make<TcdDXFOle2Frame>(R::OleFrame, Listed{}),
    Make<TcdCADPolyPolygon>(R::Hatch, Listed{}),  Make<TcdCADGradientPolygon>(R::Hatch, Listed{}),
    Make<TcdCADCurvePolygon>(R::Hatch, Listed{}), Make<TcdFlatHatch>(R::FlatHatch, Listed{}),
};

// One code per routine, so that the mark tells the routines apart.
template <R Routine> void Mark(void*, TcdDXFEntity*) {}

using MarkCode = void (*)(void*, TcdDXFEntity*);
// Indexed by the value of the routine, so the order must be that of TcdDrawRoutine. A new routine
// needs its mark at the same position.
constexpr std::array<MarkCode, 19> kMarks = {
    nullptr,         Mark<R::Line>,     Mark<R::Solid>,       Mark<R::Circle>,   Mark<R::Arc>,
    Mark<R::Polyline>, Mark<R::Spline>, Mark<R::Insert>,      Mark<R::Text>,     Mark<R::Face>,
    Mark<R::Point>,  Mark<R::Hatch>,    Mark<R::RasterImage>, Mark<R::Viewport>, Mark<R::Leader>,
    Mark<R::ACIS>,   Mark<R::FlatPoly>, Mark<R::OleFrame>,    Mark<R::FlatHatch>};

R LookUp(const TcdDXFEntity& Entity) {
  const Entry* best = nullptr;
  // The order of the table matters only between matches of equal depth, where the earlier one
  // stays.
  for (const Entry& e : kTable)
    if (e.Is(&Entity) && (!best || e.Depth > best->Depth)) best = &e;
  return best ? best->Routine : R::None;
}

}  // namespace

TcdDrawRoutine DrawRoutineOf(const TcdDXFEntity& Entity) {
  // Every entity of a load comes here: each thread keeps the answer per
  // class, and a drawing has few classes.
  thread_local std::vector<std::pair<const std::type_info*, R>> known;
  // The type is that of the actual object, not of the reference, so each derived class gets an
  // answer of its own.
  const std::type_info* type = &typeid(Entity);
  for (const auto& [seen, routine] : known)
    if (seen == type) return routine;
  const R routine = LookUp(Entity);
  // R::None is kept as well, so classes without a routine are not looked up again.
  known.emplace_back(type, routine);
  return routine;
}

TcdDrawEvent DrawEventOf(TcdDrawRoutine Routine) { return {kMarks[static_cast<size_t>(Routine)], nullptr}; }

void SetDraw(TcdDXFEntity& Entity) { Entity.SetOnDraw(DrawEventOf(DrawRoutineOf(Entity))); }

}  // namespace jv::dwg
