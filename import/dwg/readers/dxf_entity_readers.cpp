// The reader classes of the DXF entities: the groups each takes beyond the
// generic slots, its defaults, and how it fills its model entity.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/files/dxf_caret_codes.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/text_codepages.h"
#include "import/dwg/readers/dxf_object_readers.h"

namespace jv::dwg {

namespace {

// Turns the groups of DXF records into model entities. ReadProperty takes one group at a time,
// either into the shared numbered slots (Pt, Flt, Int, Str) or straight into the model, and Commit
// then copies the slots over. Readers build on simpler ones, so a slot changed before the base
// Commit affects what the base stores, while a field set after it overrides the base. Constructors
// preload slots whose absent value has a meaning other than zero. AddEntityRows ties record names
// to a reader and a model type.
constexpr double kDegrees = 180.0 / M_PI;

// The parent is looked up during Commit, so the polyline must still be open and already committed
// with its elevation. Under a polyline at elevation 5, a vertex with Z 0 ends at 5 and one with Z
// 2 stays at 2.
class TdxfVertex : public TdxfEntity {
 public:
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    auto* v = As<TcdDXFVertex>(Model);
    if (!v) return;
    v->Point = Pt(10);
    // A vertex given at Z 0 lies at its polyline's elevation (the rule of
    // the DWG reader's polyline).
    if (const auto* poly = As<TcdDXFPolyline>(R.OpenParent()); poly && v->Point.Z == 0) v->Point.Z = poly->Point1.Z;
    v->StartWidth = static_cast<float>(Flt(40));
    v->EndWidth = static_cast<float>(Flt(41));
    v->Bulge = Flt(42);
    v->Flags = static_cast<uint8_t>(Int(70));
    v->SetPolyFaceIndex1(Int(71));
    v->SetPolyFaceIndex2(Int(72));
    v->SetPolyFaceIndex3(Int(73));
    v->SetPolyFaceIndex4(Int(74));
  }
};

class TdxfPenLine : public TdxfEntity {
 public:
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    CommitPen(R, As<TcdDXFPenLine>(Model));
  }

 protected:
  // The pen is a parameter rather than always Model because a body keeps its pen line as a
  // separate object. A null pen is ignored.
  void CommitPen(TdxfReader& R, TcdDXFPenLine* pen) {
    if (!pen) return;
    SetLType(R, pen);
    pen->Point1 = Pt(10);
    pen->Extrusion = Extrusion;
    pen->ZThick = static_cast<float>(ZThick);
    // LineWeight is in hundredths, so 25 becomes a thickness of 0.25.
    pen->Thickness = static_cast<float>(LineWeight / 100.0);
  }
};

// POINT records use this reader too; the cast decides whether there is a second point to fill.
class TdxfLine : public TdxfPenLine {
 public:
  void Commit(TdxfReader& R) override {
    TdxfPenLine::Commit(R);
    if (auto* line = As<TcdDXFLine>(Model)) line->Point2 = Pt(11);
  }
};

// The first two corners come from the pen line and line steps of the chain, the last two from
// here, so each class adds only its own groups.
class TdxfSolid : public TdxfLine {
 public:
  void Commit(TdxfReader& R) override {
    TdxfLine::Commit(R);
    if (auto* solid = As<TcdDXFSolid>(Model)) {
      solid->Point3 = Pt(12);
      solid->Point4 = Pt(13);
    }
  }
};

class TdxfFace : public TdxfSolid {
 public:
  void Commit(TdxfReader& R) override {
    TdxfSolid::Commit(R);
    if (auto* face = As<TcdDXF3dFace>(Model)) face->EdgeFlags = Int(70);
  }
};

class TdxfImageEnt : public TdxfSolid {
 public:
  void ReadProperty(TdxfReader& R) override {
    auto* image = As<TcdDXFImageEnt>(Model);
    // Group 340 is taken as a handle here and never reaches the generic slots. Other groups go on
    // to the base.
    if (image && R.Code == 340)
      image->ImageDefHandle = R.HandleValue();
    else
      TdxfSolid::ReadProperty(R);
  }
};

class TdxfACIS : public TdxfPenLine {
 public:
  void ReadProperty(TdxfReader& R) override {
    auto* body = As<TcdDXFACISEntity>(Model);
    // The body's text is spread over many groups 1 and 3. They are joined in file order with
    // nothing between them, as a slot would not gather the pieces.
    if (body && (R.Code == 1 || R.Code == 3))
      body->SATText += R.Value;
    else
      TdxfPenLine::ReadProperty(R);
  }
  // The common properties go to the pen line the body draws with.
  void Commit(TdxfReader& R) override {
    auto* body = As<TcdDXFACISEntity>(Model);
    if (!body) return;
    // The base Commit is not called, because it would work on Model. CommitTo must come before the
    // copies below, which read the handle, space and visibility back from the pen line.
    CommitTo(R, body->PenLine.get());
    CommitPen(R, body->PenLine.get());
    // The flag is only ever raised here: a complex body sets it, and a value already true stays
    // true.
    EntitiesFollow = EntitiesFollow || body->GetComplex();
    body->SrcStart = SrcStart;
    body->SrcEnd = SrcEnd;
    body->Handle = body->PenLine->Handle;
    // The body is what the walk meets: it is in the pen line's space and
    // hidden with it.
    body->PaperSpace = body->PenLine->PaperSpace;
    body->Visibility = body->PenLine->Visibility;
  }
};

class TdxfPolyLine : public TdxfEntity {
 public:
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    auto* poly = As<TcdDXFPolyline>(Model);
    if (!poly) return;
    SetLType(R, poly);
    poly->Extrusion = Extrusion;
    poly->ZThick = static_cast<float>(ZThick);
    poly->Thickness = static_cast<float>(LineWeight / 100.0);
    poly->StartWidth = static_cast<float>(Flt(40));
    poly->EndWidth = static_cast<float>(Flt(41));
    poly->ConstantWidth = static_cast<float>(Flt(43));
    poly->Flags = Int(70);
    poly->SetClosed((Int(70) & 1) != 0);
    // Nonzero groups 73 and 74 replace the counts of 71 and 72. A mesh with 71 = 4 and 73 = 13
    // gets MCount 13. This changes the slots themselves, so a derived reader that needs the
    // original 71 or 72 must read them before calling this Commit.
    if (Int(73) != 0) Int(71) = Int(73);
    if (Int(74) != 0) Int(72) = Int(74);
    poly->MCount = Int(71);
    poly->NCount = Int(72);
  }
};

// Group 66 (vertices follow) is optional since R2000 and some writers
// leave it out: the vertices that follow a POLYLINE are its own whatever
// it says.
//
// A 2-D polyline lies in its plane at the elevation its group 30 gives, as
// an LWPOLYLINE's group 38 does: kept as its point, as the DWG reader keeps
// it, for its vertices to take. 3-D polylines and meshes have their
// vertices in world space.
class TdxfPolyLineRecord : public TdxfPolyLine {
 public:
  void Commit(TdxfReader& R) override {
    TdxfPolyLine::Commit(R);
    constexpr int32_t k3DOrMesh = 8 | 16 | TcdDXFPolyline::kPolyFaceMesh;
    // Only the Z of group 10 is kept, and only for a polyline with none of the 3-D or mesh bits.
    // It has to be in Point1 before the vertices are committed, since they read it from there.
    if (auto* poly = As<TcdDXFPolyline>(Model); poly && (Int(70) & k3DOrMesh) == 0) poly->Point1 = {0, 0, Pt(10).Z};
    // By the time Commit runs, R already stands on the group after this record. Code 0 there means
    // its value names the next record.
    const std::string_view next = DxfTrimmedView(R.Value);
    if (R.Code == 0 && (next == "VERTEX" || next == "SEQEND")) EntitiesFollow = true;
  }
};

class TdxfCircle : public TdxfPolyLine {
 public:
  // An arc without group 51 therefore ends at 360 degrees instead of 0.
  TdxfCircle() { Flt(51) = 360.0; }
  void Commit(TdxfReader& R) override {
    TdxfPolyLine::Commit(R);
    if (auto* circle = As<TcdDXFCircle>(Model)) {
      circle->Point1 = Pt(10);
      circle->Radius = Flt(40);
    }
  }
};

class TdxfArc : public TdxfCircle {
 public:
  void Commit(TdxfReader& R) override {
    TdxfCircle::Commit(R);
    if (auto* arc = As<TcdDXFArc>(Model)) {
      arc->StartAngle = Flt(50);
      arc->EndAngle = Flt(51);
    }
  }
};

class TdxfEllipse : public TdxfArc {
 public:
  // Group 42 is the end parameter in radians, so an ellipse that leaves it out is a full one.
  TdxfEllipse() { Flt(42) = 2 * M_PI; }
  void Commit(TdxfReader& R) override {
    // The parameters are moved to the angle slots in degrees before the arc's Commit reads them. A
    // group 42 of pi/2 gives an EndAngle of 90, and the 360 preloaded by the circle is
    // overwritten.
    Flt(50) = Flt(41) * kDegrees;
    Flt(51) = Flt(42) * kDegrees;
    TdxfArc::Commit(R);
    if (auto* e = As<TcdDXFEllipse>(Model)) {
      e->MajorAxis = Pt(11);
      e->Ratio = Flt(40);
    }
  }
};

class TdxfLWPline : public TdxfPolyLine {
 public:
  void ReadProperty(TdxfReader& R) override {
    // Group 10 opens a vertex, and its Y, widths and bulge follow in later groups. The previous
    // vertex must therefore be stored now, before the base overwrites slot 10.
    if (R.Code == 10) {
      Flush();
      pending_ = true;
    }
    TdxfPolyLine::ReadProperty(R);
  }
  void Commit(TdxfReader& R) override {
    // No further group 10 comes after the last vertex, so it is stored here. Doing this first also
    // clears the width slots that the base Commit copies to the polyline.
    Flush();
    TdxfPolyLine::Commit(R);
  }

 private:
  void Flush() {
    if (!pending_ || !Model) return;
    pending_ = false;
    // The vertices of this record are 2-D, so each takes the common elevation as its Z.
    Pt(10).Z = Elevation;
    auto v = std::make_unique<TcdDXFVertex>();
    v->Point = Pt(10);
    v->StartWidth = static_cast<float>(Flt(40));
    v->EndWidth = static_cast<float>(Flt(41));
    v->Bulge = Flt(42);
    std::unique_ptr<TcdDXFEntity> e = std::move(v);
    Model->AddEntity(e);
    // Widths and bulge are optional for each vertex and must not carry over. If only the first
    // vertex has bulge 1, the second gets 0.
    Flt(40) = Flt(41) = Flt(42) = 0;
  }
  bool pending_ = false;  // VertexPending
};

class TdxfSpline : public TdxfPolyLine {
 public:
  void ReadProperty(TdxfReader& R) override {
    auto* s = As<TcdDXFSpline>(Model);
    // Points are gathered as in the lightweight polyline: a new group 10 or 11 first stores the
    // point before it, whose Y and Z have arrived by then. Knots and weights are single values and
    // can be added at once.
    if (s && R.Code == 10) {
      FlushControl(s);
      control_pending_ = true;
    } else if (s && R.Code == 11) {
      FlushFit(s);
      fit_pending_ = true;
    } else if (s && R.Code == 40) {
      s->AddKnot(static_cast<float>(R.FloatValue()));
    } else if (s && R.Code == 41) {
      s->Weights.push_back(R.FloatValue());
    }
    TdxfPolyLine::ReadProperty(R);
  }
  void Commit(TdxfReader& R) override {
    if (auto* s = As<TcdDXFSpline>(Model)) {
      FlushControl(s);
      FlushFit(s);
      // A leader's group 71 is its arrow flag, not a degree.
      if (!As<TcdDXFLeader>(Model)) {
        // A missing or zero degree leaves the model's own default.
        if (Int(71) > 0) s->CurveDegree = Int(71);
        // The end tangents of a curve through fit points; absent, zero.
        s->BeginTangent = Pt(12);
        s->EndTangent = Pt(13);
        // Fewer knots or control points than the spline says it has: the
        // entity broke off inside. No knot at all is a spline drawn on the
        // clamped uniform knots, as other readers draw it.
        const auto fewer = [](int declared, size_t read) { return declared > 0 && read < static_cast<size_t>(declared); };
        // With 12 knots declared and 10 read, or 8 control points declared and 6 read, the file is
        // marked damaged. The entity is still committed with what it has.
        if ((!s->Knots.empty() && fewer(Int(72), s->Knots.size())) || fewer(Int(73), s->Controls.size()))
          R.Damaged = true;
      }
      // Weights belong to control points by position. Three weights for four points cannot be
      // matched, so all are dropped.
      if (s->Weights.size() != s->Controls.size()) s->Weights.clear();
    }
    // The base Commit comes last because it copies a nonzero slot 73 over slot 71. Called earlier,
    // a cubic spline with 8 control points would get degree 8.
    TdxfPolyLine::Commit(R);
  }

 private:
  void FlushControl(TcdDXFSpline* s) {
    if (control_pending_) s->Controls.push_back(Pt(10));
    control_pending_ = false;
  }
  void FlushFit(TcdDXFSpline* s) {
    if (fit_pending_) s->Fits.push_back(Pt(11));
    fit_pending_ = false;
  }
  bool control_pending_ = false;
  bool fit_pending_ = false;
};

class TdxfLeader : public TdxfSpline {
 public:
  // A leader without group 71 has its arrow.
  TdxfLeader() { Int(71) = 1; }
  void ReadProperty(TdxfReader& R) override {
    auto* l = As<TcdDXFLeader>(Model);
    if (!l) return TdxfSpline::ReadProperty(R);
    switch (R.Code) {
      // In a leader these groups are not knots or weights, so they are kept from the spline
      // reader, which would add them to its lists.
      case 40:
      case 41:
        break;
      case 211:
        if (l->ArrowInsert)
          l->ArrowInsert->Angle = static_cast<float>(std::acos(std::clamp(R.FloatValue(), -1.0, 1.0)) * kDegrees);
        break;
      case 1005: l->ArrowBlockID = R.Value; break;
      // Overrides come in pairs in the extended data: a 1070 names the variable and the 1040 after
      // it holds the value. A 1070 of 40 followed by a 1040 of 2.5 sets DimScale to 2.5.
      case 1070: xdata_code_ = R.IntValue(); break;
      case 1040:
        if (xdata_code_ == 40) l->DimScale = static_cast<float>(std::fabs(R.FloatValue()));
        if (xdata_code_ == 41) l->ArrowSize = static_cast<float>(std::fabs(R.FloatValue()));
        break;
      default: TdxfSpline::ReadProperty(R);
    }
  }
  void Commit(TdxfReader& R) override {
    TdxfSpline::Commit(R);
    if (auto* l = As<TcdDXFLeader>(Model)) {
      l->HasArrow = Int(71) != 0;
      l->SplinePath = Int(72) == 1;
    }
  }

 private:
  int32_t xdata_code_ = 0;
};

// Writers leave group 66 out of an INSERT with attributes as they do of a
// POLYLINE: the ATTRIBs that follow an insert are its own whatever it says.
class TdxfInsert : public TdxfEntity {
 public:
  // Scale factors left out of the record mean full size; zeros would collapse the block.
  TdxfInsert() { Flt(41) = Flt(42) = Flt(43) = 1.0; }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    auto* ins = As<TcdDXFInsert>(Model);
    if (!ins) return;
    if (R.Code == 0 && DxfTrimmedView(R.Value) == "ATTRIB") EntitiesFollow = true;
    ins->PendingConverter = &R.Converter;
    ins->Point = Pt(10);
    ins->Extrusion = Extrusion;
    ins->Scale = {Flt(41), Flt(42), Flt(43)};
    ins->SetAngle(static_cast<float>(Flt(50)));
    ins->Block = ins->FindBlock(&R.Converter, Str(2));
    // The array groups are read only for a plain insert. Derived types use the same numbers
    // differently: group 70 of a dimension holds its type flags.
    if (IsExactly<TcdDXFInsert>(ins)) {
      ins->Columns = Int(70);
      ins->Rows = Int(71);
      ins->ColumnSpacing = Flt(44);
      ins->RowSpacing = Flt(45);
    }
  }
};

class TdxfDimension : public TdxfInsert {
 public:
  void Commit(TdxfReader& R) override {
    const double rotation = Flt(50);  // the dimension's own; the block is turned by 54
    // The insert's Commit turns the block by slot 50, so group 54 is put there after the
    // dimension's own rotation is saved. With 50 = 30 and 54 absent, DimRotation is 30 and the
    // block is not turned.
    Flt(50) = Flt(54);
    TdxfInsert::Commit(R);
    auto* d = As<TcdDXFDimension>(Model);
    if (!d) return;
    d->DimText = Str(1);
    d->DimRotation = rotation;
    // The base has just filled Scale from groups 41 to 43, which are no scale factors in a
    // dimension. Point is likewise replaced below, by group 12 instead of 10.
    d->Scale = {1, 1, 1};
    d->DefPoint = Pt(10);
    d->MiddlePoint = Pt(11);
    d->Point = Pt(12);
    d->LinDefPoint1 = Pt(13);
    d->LinDefPoint2 = Pt(14);
    d->DimFlags = static_cast<uint8_t>(Int(70));
  }
};

class TdxfText : public TdxfEntity {
 public:
  TdxfText() {
    // The marker lets a text without a second point be told from one whose second point is the
    // origin.
    Pt(11) = {kUnsetCoord, kUnsetCoord, kUnsetCoord};
    Flt(41) = 1.0;
  }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    auto* t = As<TcdDXFText>(Model);
    if (!t) return;
    // The line feeds and other control characters a DXF value writes as
    // caret codes; the engine's text takes caret-space when it is loaded.
    const std::string& value = Str(1);
    if (value.find('^') == std::string::npos) {
      t->SetTextValue(value);
    } else {
      const int codePage = R.Converter.GetCodePage();
      // In a double-byte code page the second byte of a character can equal the caret. The
      // callback points out lead bytes so that such a pair is not decoded as a code. "A^JB"
      // becomes two lines.
      t->SetTextValue(jv::DxfCaretDecoded(value, [codePage](unsigned char b) { return IsLeadByte(codePage, b); }));
    }
    t->SetStyle(R.Converter.StyleByName(Str(7)));
    t->Point = Pt(10);
    t->Point2 = Pt(11);
    t->Extrusion = Extrusion;
    t->Height = Flt(40);
    t->WidthFactor = static_cast<float>(Flt(41));
    t->Rotation = static_cast<float>(Flt(50));
    t->Oblique = static_cast<float>(Flt(51));
    t->SetGeneration(static_cast<uint8_t>(Int(71)));
    t->HAlign = static_cast<uint8_t>(Int(72));
    t->VAlign = static_cast<uint8_t>(Int(73));
    t->SetLWeight(LineWeight);
  }
};

class TdxfAttdef : public TdxfText {
 public:
  // A multi-line attribute (R2018) embeds an MTEXT: its text (groups 3,
  // then 1) is the attribute's value in lines, its other groups place
  // them; the single-line group 1 before it is what older readers show.
  void ReadEmbedded(TdxfReader& R) override {
    if (R.Code == 3 || R.Code == 1)
      multi_line_ += R.Value;
    else if (jv::DxfEmbeddedMText::Keeps(R.Code))
      embedded_.Take(R.Code, R.FloatValue());
  }
  void Commit(TdxfReader& R) override {
    // Attributes keep their vertical alignment in group 74, while 73 is a field length. The slot
    // is replaced before the text's Commit reads it as VAlign.
    Int(73) = Int(74);
    TdxfText::Commit(R);
    if (auto* a = As<TcdDXFAttdef>(Model)) {
      a->Tag = Str(2);
      a->Flags = static_cast<uint8_t>(Int(70));
      // The gathered text is moved out, so Commit can deliver it only once.
      a->MultiLineValue = std::move(multi_line_);
      a->EmbeddedMText = embedded_;
    }
  }

 private:
  std::string multi_line_;
  jv::DxfEmbeddedMText embedded_;
};

class TdxfMText : public TdxfEntity {
 public:
  TdxfMText() { Pt(11) = {kUnsetCoord, kUnsetCoord, kUnsetCoord}; }
  void ReadProperty(TdxfReader& R) override {
    // Long text comes in several groups 3 with the rest in group 1. The pieces are appended here,
    // and Commit puts them before group 1.
    if (R.Code == 3)
      Str(3) += R.Value;
    else
      TdxfEntity::ReadProperty(R);
  }
  // The object an R2018 MTEXT embeds says how its columns stand: their
  // kind (71: 0 none, 1 static, 2 dynamic), width (44) and gutter (45),
  // the height of each (41), or, dynamic and not all of one height (73
  // 0), the height of each in turn (46 a column).
  void ReadEmbedded(TdxfReader& R) override {
    if (R.Code == 71)
      column_kind_ = R.IntValue();
    else if (R.Code == 44)
      column_width_ = R.FloatValue();
    else if (R.Code == 45)
      gutter_ = R.FloatValue();
    else if (R.Code == 41)
      column_height_ = R.FloatValue();
    else if (R.Code == 73)
      one_height_ = R.IntValue() != 0;
    else if (R.Code == 46)
      heights_.push_back(R.FloatValue());
  }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    auto* m = As<TcdDXFMText>(Model);
    if (!m) return;
    m->Text = Str(3) + Str(1);
    m->Style = R.Converter.StyleByName(Str(7));
    m->Point = Pt(10);
    m->XDirection = Pt(11);
    m->Extrusion = Extrusion;
    m->SetAngle(static_cast<float>(Flt(50)));
    m->Height = Flt(40);
    m->ReferenceWidth = static_cast<float>(Flt(41));
    m->LineSpacingFactor = static_cast<float>(Flt(44));
    m->Attachment = static_cast<uint8_t>(Int(71));
    m->SetLWeight(LineWeight);
    // The pitch runs from the start of one column to the start of the next: width 50 and gutter 5
    // give 55. Without a valid pitch the text gets no column heights.
    const double pitch = column_width_ + gutter_;
    if (column_kind_ != 0 && column_width_ > 0 && gutter_ >= 0 && std::isfinite(pitch)) m->ColumnPitch = pitch;
    if (m->ColumnPitch <= 0) return;
    constexpr int kDynamic = 2;
    if (column_kind_ == kDynamic && !one_height_ && !heights_.empty()) {
      // The last column takes what the others leave.
      m->ColumnHeights = std::move(heights_);
      // Heights of 100, 80 and 30 become 100, 80 and 0, where 0 stands for no limit of its own.
      m->ColumnHeights.back() = 0;
    } else if (column_height_ > 0 && std::isfinite(column_height_)) {
      // A single entry stands for the one height that the columns share.
      m->ColumnHeights = {column_height_};
    }
    for (double& h : m->ColumnHeights)
      if (!(h > 0 && std::isfinite(h))) h = 0;
  }

 private:
  int column_kind_ = 0;
  double column_width_ = 0, gutter_ = 0;
  double column_height_ = 0;
  bool one_height_ = false;
  std::vector<double> heights_;
};

class TdxfViewport : public TdxfEntity {
 public:
  TdxfViewport() {
    // Without these groups the viewport has status and ID 1 and looks straight down the Z axis.
    Int(68) = 1;
    Int(69) = 1;
    Pt(16).Z = 1.0;
  }
  void ReadProperty(TdxfReader& R) override {
    TdxfEntity::ReadProperty(R);
    auto* vp = As<TcdDXFViewport>(Model);
    if (!vp) return;
    switch (R.Code) {
      case 90: vp->StatusFlags = R.IntValue(); break;
      case 340: vp->BoundaryHandle = R.HandleValue(); break;
      case 341: vp->FrozenLayers.push_back(R.HandleValue()); break;
      case 1001: app_ = R.Value; break;
      default:
        // A group 1001 names the application that owns the extended data after it, until the next
        // 1001. The same codes under another name are ignored.
        if (app_ == "ACAD") ReadAcadData(R, *vp);
    }
  }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    auto* vp = As<TcdDXFViewport>(Model);
    if (!vp) return;
    // Extended data has written to the same slots as the plain groups and comes last in a record,
    // so where both are present its values are the ones stored here.
    vp->Center = Pt(10);
    vp->ViewCenter = {Pt(12).X, Pt(12).Y};
    vp->ViewDirection = Pt(16);
    vp->ViewTarget = Pt(17);
    vp->Width = static_cast<float>(Flt(40));
    vp->Height = static_cast<float>(Flt(41));
    vp->ViewHeight = static_cast<float>(Flt(45));
    vp->TwistAngle = static_cast<float>(Flt(51));
    vp->Status = Int(68);
    vp->ID = Int(69);
  }

 private:
  void ReadAcadData(TdxfReader& R, TcdDXFViewport& vp) {
    const double v = R.FloatValue();
    if (R.Code == 1003) {
      // Here frozen layers are given by name, while group 341 gives handles. Names are turned into
      // handles so the list holds one kind, and a name with no layer is skipped.
      if (TcdDXFLayer* layer = R.Converter.LayerByName(std::string(R.Value))) vp.FrozenLayers.push_back(layer->Handle);
    } else if (R.Code == 1010 || R.Code == 1020 || R.Code == 1030) {
      // Single coordinates are counted, not points: 1 to 3 make up the view target, 4 to 6 the
      // view direction, and later ones are ignored.
      ++x_points_;
      if (x_points_ <= 6) {
        TFPoint& p = x_points_ <= 3 ? Pt(17) : Pt(16);
        (R.Code == 1010 ? p.X : R.Code == 1020 ? p.Y : p.Z) = v;
      }
    } else if (R.Code == 1040) {
      // These values are known only by their order: twist angle, view height, then the view
      // center's X and Y. Each one must be counted, even when unused.
      ++x_floats_;
      if (x_floats_ == 1) Flt(51) = v;
      if (x_floats_ == 2) Flt(45) = v;
      if (x_floats_ == 3) Pt(12).X = v;
      if (x_floats_ == 4) Pt(12).Y = v;
    }
  }
  std::string app_;
  int32_t x_points_ = 0;
  int32_t x_floats_ = 0;
};

class TdxfAcadTable : public TdxfEntity {
 public:
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    if (auto* t = As<TcdDXFAcadTable>(Model)) {
      t->BlockName = Str(2);
      t->InsertPoint = Pt(10);
    }
  }
};

class TdxfOLE : public TdxfEntity {
 public:
  void ReadProperty(TdxfReader& R) override {
    auto* ole = As<TcdDXFOle2Frame>(Model);
    if (!ole || R.Code != 310) {
      TdxfEntity::ReadProperty(R);
      return;
    }
    // The exception is caught for each line, so one bad line is noted and reading goes on with the
    // next group.
    try {
      ole->SetBinData(std::string(R.Value));
    } catch (const std::invalid_argument&) {
      R.NoteDamagedValue();  // a line of its data that is no hexadecimal
    }
  }
  void Commit(TdxfReader& R) override {
    TdxfEntity::Commit(R);
    if (auto* ole = As<TcdDXFOle2Frame>(Model)) {
      ole->Point = Pt(10);
      ole->Point2 = Pt(11);
      ole->OleType = static_cast<uint8_t>(Int(71));
    }
  }
};

}  // namespace

// The reader and the model type are chosen separately, so one reader can serve several records. A
// new pairing must suit the casts in that reader's Commit, which skip a model of another type
// without an error.
void AddEntityRows(TdxfRows& Rows) {
  Rows.insert({"VERTEX", {MakeDxfReader<TdxfVertex>, CreateEntity<TcdDXFVertex>}});
  Rows.insert({"LINE", {MakeDxfReader<TdxfLine>, CreateEntity<TcdDXFLine>}});
  Rows.insert({"SOLID", {MakeDxfReader<TdxfSolid>, CreateEntity<TcdDXFSolid>}});
  // A trace is a solid's four corners under another name, as in a DWG.
  Rows.insert({"TRACE", {MakeDxfReader<TdxfSolid>, CreateEntity<TcdDXFSolid>}});
  Rows.insert({"CIRCLE", {MakeDxfReader<TdxfCircle>, CreateEntity<TcdDXFCircle>}});
  Rows.insert({"ARC", {MakeDxfReader<TdxfArc>, CreateEntity<TcdDXFArc>}});
  Rows.insert({"ELLIPSE", {MakeDxfReader<TdxfEllipse>, CreateEntity<TcdDXFEllipse>}});
  Rows.insert({"DIMENSION", {MakeDxfReader<TdxfDimension>, CreateEntity<TcdDXFDimension>}});
  Rows.insert({"LEADER", {MakeDxfReader<TdxfLeader>, CreateEntity<TcdDXFLeader>}});
  Rows.insert({"POLYLINE", {MakeDxfReader<TdxfPolyLineRecord>, CreateEntity<TcdDXFPolyline>}});
  // Both polyline records produce the same model type. They differ only in how the vertices
  // arrive: inside this record, or as records of their own.
  Rows.insert({"LWPOLYLINE", {MakeDxfReader<TdxfLWPline>, CreateEntity<TcdDXFPolyline>}});
  Rows.insert({"SPLINE", {MakeDxfReader<TdxfSpline>, CreateEntity<TcdDXFSpline>}});
  Rows.insert({"INSERT", {MakeDxfReader<TdxfInsert>, CreateEntity<TcdDXFInsert>}});
  Rows.insert({"TEXT", {MakeDxfReader<TdxfText>, CreateEntity<TcdDXFText>}});
  Rows.insert({"MTEXT", {MakeDxfReader<TdxfMText>, CreateEntity<TcdDXFMText>}});
  Rows.insert({"ATTDEF", {MakeDxfReader<TdxfAttdef>, CreateEntity<TcdDXFAttdef>}});
  Rows.insert({"VIEWPORT", {MakeDxfReader<TdxfViewport>, CreateEntity<TcdDXFViewport>}});
  Rows.insert({"3DFACE", {MakeDxfReader<TdxfFace>, CreateEntity<TcdDXF3dFace>}});
  Rows.insert({"POINT", {MakeDxfReader<TdxfLine>, CreateEntity<TcdDXFPoint>}});
  Rows.insert({"ATTRIB", {MakeDxfReader<TdxfAttdef>, CreateEntity<TcdDXFAttrib>}});
  Rows.insert({"IMAGE", {MakeDxfReader<TdxfImageEnt>, CreateEntity<TcdDXFImageEnt>}});
  Rows.insert({"REGION", {MakeDxfReader<TdxfACIS>, CreateEntity<TcdDXFRegion>}});
  Rows.insert({"3DSOLID", {MakeDxfReader<TdxfACIS>, CreateEntity<TcdDXF3dSolid>}});
  Rows.insert({"BODY", {MakeDxfReader<TdxfACIS>, CreateEntity<TcdDXFBody>}});
  Rows.insert({"ACAD_TABLE", {MakeDxfReader<TdxfAcadTable>, CreateEntity<TcdDXFAcadTable>}});
  Rows.insert({"OLE2FRAME", {MakeDxfReader<TdxfOLE>, CreateEntity<TcdDXFOle2Frame>}});
}

}  // namespace jv::dwg
