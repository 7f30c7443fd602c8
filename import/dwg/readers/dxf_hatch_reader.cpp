// HATCH: boundary paths edge by edge, pattern lines, and the fill colour.
#include "import/dwg/model/hatches.h"
#include "import/dwg/readers/dxf_object_readers.h"

namespace jv::dwg {

namespace {

// Turns the group stream of one HATCH into its model. ReadProperty takes one group per call, so a
// value finds its place through what earlier calls left behind: the last edge of the last boundary
// list, the last pattern line and the private fields below. The order of groups in the file
// therefore decides where a number lands.
class TdxfHatch : public TdxfEntity {
 public:
  void ReadProperty(TdxfReader& R) override {
    TdxfEntity::ReadProperty(R);
    auto* hatch = As<TcdCADHatch>(Model);
    if (!hatch) return;
    if (!hatch->BoundaryData)
      hatch->BoundaryData = std::make_unique<std::vector<std::unique_ptr<Tcd2DBoundaryList>>>();
    auto& lists = *hatch->BoundaryData;
    // Looked up anew on each call: groups that follow an edge's start fill the newest edge, and
    // the casts below tell which kind it is. With no edge yet all five pointers are null and edge
    // values are dropped.
    Tcd2DCurve* edge = lists.empty() || lists.back()->Edges.empty() ? nullptr : lists.back()->Edges.back().get();
    auto* poly = dynamic_cast<Tcd2DPolyline*>(edge);
    auto* line = dynamic_cast<Tcd2DLine*>(edge);
    auto* arc = dynamic_cast<Tcd2DArc*>(edge);
    auto* ellipse = dynamic_cast<Tcd2DEllipse*>(edge);
    auto* spline = dynamic_cast<Tcd2DSpline*>(edge);
    const double v = R.FloatValue();
    switch (R.Code) {
      // Until this count is nonzero, groups 10, 20 and 30 describe the elevation point; afterwards
      // 10 and 20 are boundary coordinates.
      case 91: path_count_ = R.IntValue(); break;
      case 92:
        path_flags_ = R.IntValue();
        // Forgetting the current list makes the next group 72 open a new one, which takes the
        // flags just read.
        boundary_ = nullptr;
        break;
      case 93: edge_count_ = R.IntValue(); break;
      case 94:
        if (spline && R.IntValue() > 0) spline->CurveDegree = R.IntValue();
        break;
      // The edges of this path are done. With boundary_ null, later 10 and 20 groups, such as seed
      // points, no longer reach the last edge.
      case 97: boundary_ = nullptr; break;
      case 72: AddEdge(lists, R.IntValue()); break;
      // The elevation point comes before the paths: its Z (30) is the
      // plane's elevation, which lifts the boundary and the pattern alike.
      case 30:
        if (path_count_ == 0) hatch->Offset = Pt(10);
        break;
      case 10:
      case 20:
        if (path_count_ == 0) {
          hatch->Offset = Pt(10);
        } else if (boundary_) {
          // A point comes as two groups: X starts it with Y at 0, then Y completes it. For example
          // 10 = 3 gives {3, 0} and 20 = 4 makes it {3, 4}. A Y with no vertex or control point
          // before it is ignored.
          const bool x = R.Code == 10;
          if (poly) {
            if (x) poly->AddVertex({v, 0});
            else if (!poly->Vertexes.empty()) poly->Vertexes.back().Y = v;
          } else if (line) {
            line->StartPoint = x ? TF2DPoint{v, 0} : TF2DPoint{line->StartPoint.X, v};
          } else if (arc) {
            arc->Center = x ? TF2DPoint{v, 0} : TF2DPoint{arc->Center.X, v};
          } else if (spline) {
            if (x) spline->AddControl({v, 0});
            else if (!spline->Controls.empty()) spline->Controls.back().Y = v;
          }
        }
        break;
      case 11:
        if (line) line->EndPoint.X = v;
        if (ellipse) ellipse->MajorAxis.X = v;
        break;
      case 21:
        if (line) line->EndPoint.Y = v;
        if (ellipse) ellipse->MajorAxis.Y = v;
        break;
      case 40:
        if (arc) arc->Radius = v;
        if (spline) spline->AddKnot(static_cast<float>(v));
        break;
      case 42:
        if (poly) poly->AddBulge(static_cast<float>(v));
        break;
      case 50:
        if (arc) arc->StartAngle = v;
        break;
      case 51:
        if (arc) arc->EndAngle = v;
        break;
      case 73:
        // The same group means "closed" for a polyline and "counterclockwise" for an arc.
        if (poly) poly->SetClosed(Int(73) == 1);
        if (arc) arc->SetCounterClockWise(Int(73) == 1);
        break;
      // Opens a pattern line; groups 43 to 46, 79 and 49 that follow belong to it until the next
      // 53.
      case 53: {
        auto p = std::make_unique<TcdPatternLine>();
        p->Angle = v;
        hatch->PatternLines.push_back(std::move(p));
        break;
      }
      case 43:
      case 44:
      case 45:
      case 46:
        if (!hatch->PatternLines.empty()) {
          TcdPatternLine& p = *hatch->PatternLines.back();
          (R.Code == 43 ? p.BasePoint.X : R.Code == 44 ? p.BasePoint.Y : R.Code == 45 ? p.Offset.X : p.Offset.Y) = v;
        }
        break;
      case 79:
        if (!hatch->PatternLines.empty()) {
          TcdPatternLine& p = *hatch->PatternLines.back();
          p.IsDash = Int(79) > 0;
          // Lines exists only for a positive dash count, and group 49 tests it, so dash lengths of
          // a continuous line are skipped.
          if (Int(79) > 0) p.Lines = std::make_unique<TcdLines>();
        }
        break;
      case 49:
        if (!hatch->PatternLines.empty() && hatch->PatternLines.back()->Lines)
          hatch->PatternLines.back()->Lines->AddTick(static_cast<float>(v));
        break;
      case 421: {
        const auto rgb = static_cast<uint32_t>(R.IntValue());
        // The file holds red in the high byte, the model in the low one, so the outer bytes change
        // places: 0xFF8000 becomes 0x0080FF.
        const auto bgr = static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        // The first true colour is the hatch's own; a later one goes to FillValue as the second
        // colour of the fill.
        if (!colour_given_)
          hatch->SetColor(bgr);
        else
          hatch->FillValue = bgr;
        colour_given_ = true;
        break;
      }
      // Has to be read before group 470, whose name is kept only if this value was not 0.
      case 450: not_gradient_ = R.IntValue() == 0; break;
      case 470: hatch->GradientName = not_gradient_ ? std::string() : std::string(R.Value); break;
      default: break;
    }
  }

  // A solid fill becomes a curve polygon; a gradient keeps its own colour
  // over group 62.
  void Commit(TdxfReader& R) override {
    auto* hatch = As<TcdCADHatch>(Model);
    if (!hatch) return TdxfEntity::Commit(R);
    // Saved first because the base Commit may replace the colour set from group 421.
    const int32_t colour = hatch->Color;
    TdxfEntity::Commit(R);
    if (!hatch->GradientName.empty()) hatch->SetColor(colour);
    SetLType(R, hatch);
    hatch->Extrusion = Extrusion;
    hatch->PatternName = Str(2);
    // Every pattern line read is drawn; the file's count of them (group 78)
    // may not exceed what was read.
    hatch->PatternLineCount = static_cast<int32_t>(hatch->PatternLines.size());
    // Bit 1 of group 70 marks a solid fill; other hatches stay as they are.
    if ((Int(70) & 1) == 0) return;
    auto polygon = std::make_unique<TcdCADCurvePolygon>();
    polygon->AssignEntity(hatch);
    // The polygon takes the hatch's place as the entity read, so all changes to the hatch must
    // come before AssignEntity. Don't use the hatch pointer after this line, since Owned may have
    // held it.
    Owned = std::move(polygon);
    Model = Owned.get();
    // The replacement is a new entity, so the creation event is raised for it too.
    if (R.Converter.OnCreate) R.Converter.OnCreate.Code(R.Converter.OnCreate.Data, Model);
  }

 private:
  void AddEdge(std::vector<std::unique_ptr<Tcd2DBoundaryList>>& Lists, int Kind) {
    if (!boundary_) {
      Lists.push_back(std::make_unique<Tcd2DBoundaryList>());
      boundary_ = Lists.back().get();
      // Only the low byte of the flags is kept: 0x107 is stored as 0x07.
      boundary_->PathFlags = static_cast<uint8_t>(path_flags_ & 0xFF);
    }
    std::unique_ptr<Tcd2DCurve> e;
    switch (Kind) {
      case 0: e = std::make_unique<Tcd2DPolyline>(); break;
      case 1:
        // In a polyline path (flag 2) group 72 tells whether bulges follow instead of naming an
        // edge type, so both 0 and 1 must give a polyline there.
        if (path_flags_ & 2)
          e = std::make_unique<Tcd2DPolyline>();
        else
          e = std::make_unique<Tcd2DLine>();
        break;
      case 2: e = std::make_unique<Tcd2DArc>(); break;
      case 3: e = std::make_unique<Tcd2DEllipse>(); break;
      case 4: e = std::make_unique<Tcd2DSpline>(); break;
      default: return;
    }
    Lists.back()->Edges.push_back(std::move(e));
  }

  int32_t path_count_ = 0;
  int32_t path_flags_ = 0;
  int32_t edge_count_ = 0;
  bool not_gradient_ = false;
  bool colour_given_ = false;
  // Points into the hatch's lists without owning. It stays valid while the outer vector grows,
  // because that vector holds pointers to the lists.
  Tcd2DBoundaryList* boundary_ = nullptr;
};

}  // namespace

std::unique_ptr<TdxfEntity> NewHatchReader() { return std::make_unique<TdxfHatch>(); }

}  // namespace jv::dwg
