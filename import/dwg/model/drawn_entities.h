// The drawing entities of the CAD model: lines, solids, polylines, circles,
// splines, inserts, dimensions and texts. The fields are those every reader
// fills; the geometry of each kind is computed by its own unit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/dxf_export_marks.h"
#include "core/files/dxf_text_justification.h"
#include "import/dwg/fonts/font_streams.h"
#include "import/dwg/model/entity.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/line_patterns.h"

namespace jv::dwg {

class TcdDXFBlock;
class TcdDXFDimensionStyle;
class TcdDXFLayer;
class TcdDXFLineType;
class TcdDXFStyle;
class TcdDXFMText;
class TcdSHXFont;

// Everything drawn with a pen and a line type.
class TcdDXFPenLine : public TcdDXFPenEntity {
  JV_CAD_CLASS(TcdDXFPenLine)
 public:
  double GetThickness() const override { return Thickness; }
  // Only a weight not yet given by the file is taken (hundredths of a mm).
  void SetLWeight(int Value) override;
  // Nil gives the solid default pattern.
  void SetLType(TcdDXFLineType* Value) override;
  TFRect GetBox() override;
  // Takes Point1 out of the object coordinate system.
  void Loaded(TcdDXFConverter* Converter) override;
  void AssignEntity(TcdDXFEntity* Source) override;
  // Grows the box by half the line weight in X and Y.
  void AddThickness(TFRect& Box) const;
  // Without a pattern: the layer's, else the solid default.
  void SetLines();
  // A pattern of the entity's own, copied from Source.
  void SetFLines(const TcdLines& Source);

  TFPoint Extrusion{0, 0, 1};
  TcdLines* Lines = nullptr;  // shared with a line type or layer
  TFPoint Point1;
  float Thickness = 0;  // line weight in drawing units
  float ZThick = 0;     // extrusion depth along Z

 protected:
  // Points are world points once taken out of the entity's plane.
  TFPoint Ext(TFPoint P) const {
    if (IsExtruded(Extrusion)) DoExtrusion(P, Extrusion);
    return P;
  }
  // The pattern's scale from the drawing's and the entity's scales.
  void ScaleLines(TcdDXFConverter* Converter);

 private:
  std::unique_ptr<TcdLines> own_lines_;
};

class TcdDXFLine : public TcdDXFPenLine {
  JV_CAD_CLASS(TcdDXFLine)
 public:
  TFRect GetBox() override;
  // The two end points; the box corners when the line has a Z thickness.
  bool GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) override;
  void AssignEntity(TcdDXFEntity* Source) override;
  // Dash pieces from Point1 to Point2; the two points for a solid line.
  void Loaded(TcdDXFConverter* Converter) override;
  void AddZThick(TFRect& Box) const;

  std::vector<TFPoint> DottedPoints;
  TFPoint Point2;
};

class TcdDXFPoint : public TcdDXFLine {
  JV_CAD_CLASS(TcdDXFPoint)
 public:
  bool GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) override;
  void Loaded(TcdDXFConverter* Converter) override;
};

// A shape of a shape file: shape Number drawn at Point1, Size high and
// turned by Rotation degrees. Font stays nil when the file is not found.
class TcdDXFShape : public TcdDXFPenLine {
  JV_CAD_CLASS(TcdDXFShape)
 public:
  void Loaded(TcdDXFConverter* Converter) override;

  std::string FileName;
  double Size = 1;
  double Rotation = 0;
  uint32_t Number = 0;
  TcdSHXFont* Font = nullptr;  // owned by the converter's font list
};

// Corners in file order: the filled quadrilateral runs 1, 2, 4, 3.
class TcdDXFSolid : public TcdDXFLine {
  JV_CAD_CLASS(TcdDXFSolid)
 public:
  TFRect GetBox() override;
  bool GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) override;
  void Loaded(TcdDXFConverter* Converter) override;

  TFPoint Point3, Point4;
};

class TcdDXF3dFace : public TcdDXFSolid {
  JV_CAD_CLASS(TcdDXF3dFace)
 public:
  int32_t EdgeFlags = 0;
};

// Read as insertion point (Point1), one pixel along X (Point2), one pixel
// along Y (Point3) and the size in pixels (Point4); Loaded makes them the
// frame's corners.
class TcdDXFImageEnt : public TcdDXFSolid {
  JV_CAD_CLASS(TcdDXFImageEnt)
 public:
  void Loaded(TcdDXFConverter* Converter) override;
  std::string EntName() const override;
  // Borrows the picture of the definition whose handle is ImageDefHandle.
  void FindPicture(TcdDXFConverter* Converter);
  void SetImage(const TcdRasterPicture& Graphic);
  void SetMonochrome() { Monochrome = Picture && !Picture->Empty() && Picture->Monochrome; }

  TcdRasterPicture* Picture = nullptr;  // owned unless Borrowed
  int32_t ImageDefHandle = 0;
  bool Borrowed = false;
  bool Monochrome = false;

 private:
  std::unique_ptr<TcdRasterPicture> own_picture_;
  // The vectors as read, so that loading again gives the same frame.
  bool read_kept_ = false;
  TFPoint read_[4];
};

class TcdDXFPolyline : public TcdDXFPenLine {
  JV_CAD_CLASS(TcdDXFPolyline)
 public:
  static constexpr int32_t kClosed = 1;
  static constexpr int32_t kMeshClosedN = 32;
  static constexpr int32_t kPolyFaceMesh = 64;

  // The vertices, or, when the converter walks segments, the segment
  // entities.
  int GetCount() const override;
  TcdDXFEntity* GetEntity(int Index) const override;
  TFRect GetBox() override { return Box; }
  bool GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) override;
  // Takes vertices only: objects of exactly the class TcdDXFVertex.
  bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) override;
  // Copies the vertices; the computed lists are rebuilt by Loaded.
  void AssignEntity(TcdDXFEntity* Source) override;
  void Loaded(TcdDXFConverter* Converter) override;
  bool GetClosed() const { return (Flags & kClosed) != 0; }
  void SetClosed(bool Value) { Flags = (Value ? 1 : 0) | (Flags & ~kClosed); }
  bool GetIsMeshMClosed() const { return GetClosed(); }
  bool GetIsMeshNClosed() const { return (Flags & kMeshClosedN) != 0; }
  bool GetIsPolyZThickness() const { return ZThick != 0; }
  bool GetIsPolygonMesh() const;
  bool GetIsPolyFaceMesh() const;
  TcdDXFVertex* GetVertex(int Index) const;
  TFPoint GetPoint(int Index) const { return PolyPoints[Index]; }
  TFPoint GetDottedPoint(int Index) const { return (*DottedList)[Index]; }
  double GetArea() const;
  // Where the raised copy of a Z thickness starts in PolyPoints, kNotRaised
  // without one: the points before it are the entity in its own place.
  static constexpr size_t kNotRaised = SIZE_MAX;
  size_t RaisedFrom() const { return raised_from_; }
  // PolyPoints, or, for a curve that keeps none, its points made again in
  // Scratch.
  virtual const std::vector<TFPoint>& CurvePoints(std::vector<TFPoint>& Scratch) const { return PolyPoints; }

  virtual void ReloadPolyPoints();
  virtual void CreateDottedList();
  virtual void Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data);
  void DoVertexes();
  void DoZThick();
  void DoExtrusions();
  // Fills List with P1, N arc points and P2; bulge B is tan(angle / 4).
  void ApplyBulgeByPoint(const TFPoint& P1, const TFPoint& P2, int N, std::vector<TFPoint>& List,
                         double B);
  void ApplyBox() { ApplyBox(PolyPoints.data(), PolyPoints.size()); }
  // The box of those points, widened by the pen and the constant width.
  void ApplyBox(const TFPoint* Points, size_t Count);
  // Outlines of the wide segments, and the constant width.
  void DoArrows();

  std::unique_ptr<std::vector<TFPoint>> WideOutline;
  TFRect Box = BadRect();
  // The points as drawn; the same list as PolyPoints for a solid pattern.
  std::vector<TFPoint>* DottedList = nullptr;
  std::vector<std::unique_ptr<TcdDXFEntity>> Vertexes;
  int32_t Flags = 0;
  int32_t MCount = 0;
  int32_t NCount = 0;
  std::unique_ptr<std::vector<int32_t>> PolyFaceIndexList;
  std::unique_ptr<std::vector<std::unique_ptr<TcdDXFEntity>>> SegmentEntities;
  std::vector<TFPoint> PolyPoints;
  float StartWidth = 0;
  float EndWidth = 0;
  float ConstantWidth = 0;

 protected:
  // Parts of a full circle for arcs: the converter's, else the default.
  int PartsInCircle() const;
  void AddSegment(std::unique_ptr<TcdDXFEntity> Segment);
  // DottedList as an own list, emptied.
  std::vector<TFPoint>& OwnDotted();
  std::vector<TFPoint> OwnDottedList;  // DottedList when it is not PolyPoints

 private:
  size_t raised_from_ = kNotRaised;
};

// The centre of the arc from P1 to P2 with bulge B (in X and Y; Z of P1).
TFPoint BulgeCentre(const TFPoint& P1, const TFPoint& P2, double B);

class TcdDXFLWPolyline : public TcdDXFPolyline {
  JV_CAD_CLASS(TcdDXFLWPolyline)
};

class TcdDXFSpline : public TcdDXFLWPolyline {
  JV_CAD_CLASS(TcdDXFSpline)
 public:
  int ControlCount() const { return static_cast<int>(Controls.size()); }
  int FitCount() const { return static_cast<int>(Fits.size()); }
  TFPoint GetControlPoint(int Index) const { return Controls[Index]; }
  // A closed spline gives fit point 0 again at FitCount.
  TFPoint GetFitPoint(int Index) const;
  void AddKnot(float Value) { Knots.push_back(Value); }
  bool GetIsByAngles() const { return Controls.size() < Fits.size(); }
  // The control points, while at most one fit point is given.
  void GetPoints(TcdCADPointProc Proc, void* Data) const;
  void AssignEntity(TcdDXFEntity* Source) override;
  void Loaded(TcdDXFConverter* Converter) override;
  void ReloadPolyPoints() override;
  void CreateDottedList() override;
  // B-spline of the control points and knots, N samples a span.
  void GetSpline(int N);
  // Cubic through the fit points with clamped end tangents.
  void BuildSplineByAngles(int N);

  TFPoint BeginTangent;
  std::vector<TFPoint> Controls;
  TFPoint EndTangent;
  std::vector<TFPoint> Fits;
  std::vector<float> Knots;
  double FitLength = 0;
  int CurveDegree = 3;
  std::vector<double> Weights;  // one a control point when rational, else none
  // The curve passes through the control points (a leader's spline path).
  bool ThroughControls = false;
};

// The B-spline of the given degree (rational with weights) of the control
// points on the knots (padded with the last knot), Fraction of a knot span
// a step, from knot[degree] to knot[control count].
void AppendBSpline(const std::vector<TFPoint>& Controls, std::vector<float>& Knots, double Fraction,
                   std::vector<TFPoint>& Out, int Degree = 3, const std::vector<double>& Weights = {});
// The knots of a clamped uniform B-spline of that many control points and
// that degree (lowered to what the points carry): the curve a file means
// when it gives control points and no knots.
std::vector<float> ClampedUniformKnots(size_t Controls, int Degree);

class TcdDXFInsert;
class TcdDXFAttrib;

class TcdDXFLeader : public TcdDXFSpline {
  JV_CAD_CLASS(TcdDXFLeader)
 public:
  TcdDXFLeader();
  ~TcdDXFLeader() override;

  void SetColor(int32_t Value) override;
  // The path, then the arrow at the first vertex.
  void Loaded(TcdDXFConverter* Converter) override;
  // The leader, then its arrow's block entities.
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  TcdDXFBlock* FindBlockByPointer(TcdDXFConverter* Converter, const std::string& ID) const;
  // Places the arrow along vertex K to vertex 0.
  void LoadInsert(TcdDXFConverter* Converter, int K);

  uint8_t HasArrow = 1;
  TFPoint ArrowPoint;
  float DimScale = 0;  // 0: the header variable
  float ArrowSize = 0;
  float ArrowAngle = 0;
  std::string ArrowBlockID = "#";
  std::unique_ptr<TcdDXFInsert> ArrowInsert;
  uint8_t SplinePath = 0;
  TFPoint LastPoint;
  // False while the arrow is missing or does not fit: a short leader
  // skips its own arrow and leaves the arrow block, which other leaders
  // may share, as it is.
  bool ArrowShown = false;
};

// The sampled form of circles, arcs and ellipses: the point at angle t
// is centre + RX cos t (C, S) + RY sin t (-S, C); angles in degrees.
struct TcdCurveParams {
  double RX = 0, RY = 0, C = 1, S = 0, Start = 0, End = 360;
};

class TcdDXFCircle : public TcdDXFPolyline {
  JV_CAD_CLASS(TcdDXFCircle)
 public:
  virtual TcdCurveParams Params() const;
  void AssignEntity(TcdDXFEntity* Source) override;
  // Samples the curve, then loads it as a polyline.
  void Loaded(TcdDXFConverter* Converter) override;
  void ReloadPolyPoints() override { DoExtrusions(); }
  void CreateDottedList() override;
  const std::vector<TFPoint>& CurvePoints(std::vector<TFPoint>& Scratch) const override;

  double Radius = 0;

 private:
  // N + 1 points from the start angle to the end, in the entity's plane.
  void Sample(int N, std::vector<TFPoint>& Out) const;
  // The parts of the samples left out by an import's load; 0 while
  // PolyPoints holds them.
  int32_t dropped_parts_ = 0;
};

class TcdDXFArc : public TcdDXFCircle {
  JV_CAD_CLASS(TcdDXFArc)
 public:
  // The start brought near the end, the end past the start.
  TcdCurveParams Params() const override;
  void AssignEntity(TcdDXFEntity* Source) override;
  void Loaded(TcdDXFConverter* Converter) override;
  TFPoint RotPt(double Angle) const;
  TFPoint GetStartingPoint() const { return Ext(RotPt(StartAngle)); }
  TFPoint GetEndingPoint() const { return Ext(RotPt(EndAngle)); }

  double EndAngle = 0;  // degrees
  double StartAngle = 0;
};

class TcdDXFEllipse : public TcdDXFArc {
  JV_CAD_CLASS(TcdDXFEllipse)
 public:
  // StartAngle and EndAngle are the parameters, at most one turn apart.
  TcdCurveParams Params() const override;
  void AssignEntity(TcdDXFEntity* Source) override;
  void Loaded(TcdDXFConverter* Converter) override;

  double AxisAngle = 0;  // radians
  uint8_t PreExtrude = 1;
  TFPoint MajorAxis;
  double Ratio = 0;
};

class TcdDXFInsert : public TcdDXFCustomVertex {
  JV_CAD_CLASS(TcdDXFInsert)
 public:
  int GetCount() const override { return static_cast<int>(Attribs.size()); }
  TcdDXFEntity* GetEntity(int Index) const override;
  int32_t GetColor() const override { return Color; }
  void SetColor(int32_t Value) override { Color = Value; }
  // Takes attributes only: objects of exactly the class TcdDXFAttrib.
  bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) override;
  // "INSERT" and the block's name.
  std::string EntName() const override;
  TFRect GetBox() override;
  // Finds and loads the block, computes the matrix and the world box.
  void Loaded(TcdDXFConverter* Converter) override;
  // Hands the insert itself to Proc, or, when the converter expands
  // inserts, its attributes and its block's entities with the insert's
  // matrix applied first.
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  // The first block of that exact name; BlockName keeps a name not found.
  TcdDXFBlock* FindBlock(TcdDXFConverter* Converter, const std::string& Name);
  void Resolve(TcdDXFConverter* Converter);
  TcdDXFLayer* RealLayer() const;
  // The first attribute of that exact tag; during an expansion Point gets
  // its start point in the coordinates of the level above.
  TcdDXFAttrib* Attrib(const std::string& Tag, TFPoint& Point) const;
  int32_t RealColor(int32_t C) const;
  // Attributes are copied as new objects; an attribute matrix as an own
  // copy.
  void AssignEntity(TcdDXFEntity* Source) override;
  virtual void InitializeMatrix() { Matrix = IdentityMat(); }
  const TFMatrix4x3& GetMatrix() const { return Matrix; }
  void SetMatrix(const TFMatrix4x3& Value) { Matrix = Value; }
  void SetAngle(float Value) { Angle = Value; }

  float Angle = 0;
  std::vector<std::unique_ptr<TcdDXFEntity>> Attribs;
  TcdDXFBlock* Block = nullptr;
  int32_t Color = clByLayer;
  uint8_t Invoking = 0;
  TFPoint Extrusion{0, 0, 1};
  TFMatrix4x3 Matrix = IdentityMat();
  std::string BlockName;
  TcdDXFInsert* OwnerInsert = nullptr;
  const TFMatrix4x3* AttribMatrix = nullptr;
  TFPoint Scale{1, 1, 1};
  TFRect Box = BadRect();
  TcdDXFConverter* PendingConverter = nullptr;
  // An insert array: the block again in every column and row, spaced in
  // the insert's turned plane (not scaled).
  int32_t Columns = 1, Rows = 1;
  double ColumnSpacing = 0, RowSpacing = 0;

 private:
  // The offset of the copy in that column and row, in the level above.
  TFPoint CellOffset(int32_t Column, int32_t Row) const;
  // The matrix that carries the block's entities to `At`, the insertion
  // point in the level above.
  void PlaceAt(const TFPoint& At);

  std::unique_ptr<TFMatrix4x3> own_attrib_matrix_;
};

// Walks an insert that an entity owns with inserts expanded, whatever the
// walk's own setting.
void InvokeExpanded(TcdDXFInsert& Insert, TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data);

class TcdDXFDimension : public TcdDXFInsert {
  JV_CAD_CLASS(TcdDXFDimension)
 public:
  void AssignEntity(TcdDXFEntity* Source) override;
  // Builds the block of a linear dimension that came without one, while
  // the converter computes its extents; then places the block.
  void Loaded(TcdDXFConverter* Converter) override;
  void SetStyle(const TcdDXFDimensionStyle* Value);

  TFPoint DefPoint;
  TcdDXFDimensionStyle* Style = nullptr;  // nil: default values
  uint8_t DimFlags = 0;
  TFPoint LinDefPoint1, LinDefPoint2;
  TFPoint MiddlePoint;
  // The text the file gives (group 1) in its code page: none or "<>" the
  // measurement, "<>" inside it stands for the measurement, " " no text.
  std::string DimText;
  // A rotated dimension's angle in degrees (group 50): its line's direction.
  double DimRotation = 0;
};

// Marks a text point that the file did not give.
inline constexpr double kUnsetCoord = -93823560581120.0;

// The paragraph state a multi-line text's child carries.
struct TcdParagraphState {
  double TabX = 0;
  double LineOffset = 0;  // negative downwards
  double FirstIndent = 0;
  double LeftIndent = 0;
  double TabStop = 0;
  // How the paragraph's lines stand in the text's width ("\\pxq" and a
  // letter): 'l', 'c' or 'r'; 0 by the text's attachment.
  char Justified = 0;
  // 0 none, 1 numerator with a denominator, 2 denominator, 3 stack without
  // separator, 4 upper part alone, 5 lower part alone.
  uint8_t StackState = 0;
  // Column breaks (\\N) met before the run, and the column the run is in.
  int ColumnBreaks = 0;
  int Column = 0;
  // A code of the run, its ";" past a paragraph break, took paragraphs in.
  bool ParagraphsTaken = false;
};

class TcdDXFText : public TcdDXFCustomVertex {
  JV_CAD_CLASS(TcdDXFText)
 public:
  TcdDXFText();
  ~TcdDXFText() override;

  TFRect GetBox() override { return Box; }
  int32_t GetColor() const override { return static_cast<int32_t>(Font.Color()); }
  void SetColor(int32_t Value) override { Font.SetColor(static_cast<uint32_t>(Value)); }
  double GetThickness() const override { return LineWeight; }
  void SetLWeight(int Value) override {
    if (LineWeight == 0) LineWeight = static_cast<float>(Value / 100.0);
  }
  void AssignEntity(TcdDXFEntity* Source) override;
  std::string EntName() const override;
  // Resolves style and font, measures and aligns the text.
  void Loaded(TcdDXFConverter* Converter) override;
  // A text holding formatting is walked through its multi-line child.
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;

  // The value with the percent codes turned into their characters.
  void SetTextValue(const std::string& S);
  void SetStyle(TcdDXFStyle* Value);
  void DoNewText(const std::string& S);
  void ApplyRotation();
  // Places StartPoint for a run W wide (unscaled by WidthFactor), B high;
  // Signs holds the X, Y and Z signs of the glyph matrix.
  void Expand(double W, double B, double H, const TFPoint& Signs);
  // An import's text: places its note by the rule of every reader of DXF
  // texts, and StartPoint where its glyph run (of sign `GlyphSign`, -1
  // mirrored) covers the note.
  void PlaceNote(double GlyphSign);
  bool GetBackward() const { return (Generation & 2) != 0; }
  bool GetUpsideDown() const;
  int GetGeneration() const { return 2 * GetBackward() + 4 * GetUpsideDown(); }
  void SetGeneration(uint8_t Value) { Generation = Value; }
  bool HasSecond() const { return Point2.X != kUnsetCoord && Point2.Y != kUnsetCoord; }
  // The style's font file, or the font's name without a style.
  std::string GetFontName() const;
  const std::u16string& GetUnicodeText() const { return UnicodeText; }
  bool GetIsUnicodeText() const { return !UnicodeText.empty(); }
  bool GetIsSHXBox() const { return IsSHXBox; }
  const TFMatrix4x3& GetMatrix() const { return Matrix; }
  // Reads one run of a multi-line value from Pos on into this child;
  // returns the number of line feeds met. CodePage is the value's: a
  // two-byte character is text whatever its second byte. LastSemicolon is
  // where the value's last ";" stands (npos: none).
  int Parse(const std::string& Value, size_t& Pos, TcdDXFEntity* Block, std::vector<int>& Groups, int CodePage,
            size_t LastSemicolon);
  // Takes the formatting a group of braces passes on.
  void CopyFormat(const TcdDXFText& From);

  TFRect Box = BadRect();
  TmvExtFont Font;
  uint8_t HAlign = 0;
  double Height = 0;
  bool MTextChild = false;
  bool IsSHXBox = false;
  std::unique_ptr<TcdDXFMText> MText;
  float Oblique = 0;
  std::unique_ptr<TcdParagraphState> FormatState;
  TFPoint Point2{kUnsetCoord, kUnsetCoord, 0};
  float Rotation = 0;
  float WidthFactor = 1;
  TFPoint Extrusion{0, 0, 1};
  TFPoint StartPoint;
  // An import's note (PlaceNote): the point it is set out from, in the
  // world's axes as StartPoint, the part of its length that lies before
  // that point along the text, an aligned text's span and the room a
  // fitted one runs in.
  TFPoint NoteAnchor;
  double NoteBefore = 0;
  double NoteSpan = 0;
  double NoteRoom = 0;
  std::string SHXFontName;
  std::string SHXText;
  TFMatrix4x3 Matrix = IdentityMat();
  std::u16string SHXUnicodeText;
  TcdDXFStyle* Style = nullptr;
  std::string Text;
  std::string RawText;  // as given to SetTextValue, codes not yet replaced
  // A multi-line attribute's value as MTEXT codes, laid out by an MTEXT
  // child in place of Text, and the groups that place that MTEXT; empty
  // for a text of one line.
  std::string MultiLineValue;
  jv::DxfEmbeddedMText EmbeddedMText;
  uint8_t Generation = 0;
  float LineWeight = 0;
  uint8_t VAlign = 0;
  bool IsTrueType = false;
  std::u16string UnicodeText;
  // A run of a multi-line text whose runs hold a full-width character:
  // its note takes the size of its cell, as every run of that text does.
  bool RunsFullWidth = false;

 private:
  // One code of a multi-line value; true ends the run.
  bool ParseCode(char Code, bool AfterBar, const std::string& Value, size_t& Pos, int& Feeds,
                 const std::function<void()>& Push, int CodePage, size_t LastSemicolon);
  void MeasureTrueType(TcdDXFConverter* Converter);
  void HandOverToMText(TcdDXFConverter* Converter, const std::string& Value);
  // The code page Text's bytes are in: the file's, or 932 once an import
  // has converted them, so that loading again does not convert twice.
  int TextCodePage(TcdDXFConverter* Converter) const;

  bool text_in_cp932_ = false;
};

class TcdDXFAttdef : public TcdDXFText {
  JV_CAD_CLASS(TcdDXFAttdef)
 public:
  static constexpr uint8_t kInvisible = 1;
  static constexpr uint8_t kConstant = 2;

  void AssignEntity(TcdDXFEntity* Source) override;
  // "ATTDEF TAG = value".
  std::string EntName() const override;
  void Loaded(TcdDXFConverter* Converter) override;
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;
  // Builds the text that shows the tag; with nil frees it.
  void ReloadOther(TcdDXFConverter* Converter);

  bool SkipOnce = false;  // an attribute is drawn in its place this time
  std::unique_ptr<TcdDXFText> Other;
  std::string Tag;
  uint8_t Flags = 0;
};

// The value a text's note shows: the percent codes that reach the
// drawing as the signs they stand for, and a diameter sign that a
// multi-line text's run wrote in the symbol font.
std::string NoteValueOf(const TcdDXFText& T);

// The rule by which a text of a file of `Kind` becomes a note, `Value`
// being the note's value: a run of a multi-line text goes by the rule of
// the whole text.
jv::DxfTextRule NoteRuleOf(const TcdDXFText& T, jv::DxfExportKind Kind, std::string_view Value);

// The length along its direction of the note a text becomes: the one
// measure of an imported text's width, by which multi-line texts wrap and
// every text is aligned (right, centre) and boxed.
double NoteLengthOf(const TcdDXFText& T, jv::DxfExportKind Kind);

// An insert of a private block of single-line texts made from the
// formatted value.
class TcdDXFMText : public TcdDXFInsert {
  JV_CAD_CLASS(TcdDXFMText)
 public:
  TcdDXFMText();
  ~TcdDXFMText() override;

  void Loaded(TcdDXFConverter* Converter) override;
  void AssignEntity(TcdDXFEntity* Source) override;
  std::string EntName() const override;
  double GetThickness() const override { return LineWeight; }
  void SetLWeight(int Value) override {
    if (LineWeight == 0) LineWeight = static_cast<float>(Value / 100.0);
  }
  // Moves the lines right inside the reference width by the attachment.
  void AdjustChildren();
  // Whether a run holds a full-width character: the runs' notes then
  // take the size of its cell.
  bool RunsHoldFullWidth() const;

  uint8_t Attachment = 1;
  double Height = 0;
  TFPoint XDirection{kUnsetCoord, kUnsetCoord, kUnsetCoord};
  float LineSpacingFactor = 1;
  float ReferenceWidth = 0;
  TcdDXFStyle* Style = nullptr;
  int32_t SpacingMode = 1;
  std::string Text;
  float LineWeight = 0;
  // From a column to the next (the column width and the gutter), when the
  // text stands in columns side by side; 0 lays a column break out as a
  // line feed.
  double ColumnPitch = 0;
  // How tall its columns are, in their order: a line whose top would lie
  // at or below its column's foot starts the next column. Past the list
  // the last height holds on; 0 is a column as tall as its lines. Empty:
  // only a column break starts a column.
  std::vector<double> ColumnHeights;

 private:
  class Layout;
  std::unique_ptr<TcdDXFBlock> own_block_;
  std::vector<size_t> line_starts_;  // index of each line's first child
  std::vector<double> line_lefts_;   // the left of each line's column
  bool paragraphs_taken_told_ = false;  // counted in the converter once
};

class TcdDXFAttrib : public TcdDXFAttdef {
  JV_CAD_CLASS(TcdDXFAttrib)
};

// An embedded OLE object kept as its raw bytes between two corners. No
// live object is ever made from file bytes.
class TcdDXFOle2Frame : public TcdDXFCustomVertex {
  JV_CAD_CLASS(TcdDXFOle2Frame)
 public:
  // The corners as given, not put in order.
  TFRect GetBox() override;
  void AssignEntity(TcdDXFEntity* Source) override;
  // Appends one chunk of hexadecimal text. A first chunk that is not the
  // start of a compound file is a header: only its byte 24 is kept, in
  // LeadByte. Throws std::invalid_argument on a pair that is not hex.
  void SetBinData(const std::string& Hex);

  std::string BinData;
  TFPoint Point2;
  uint8_t OleType = 2;
  uint8_t LeadByte = 0;
};

// A table shows the cells that the drawing already holds in a block,
// through an insert it makes of that block. The insert is the table's own
// and stays out of the entities section, so the walk meets the cells once.
class TcdDXFAcadTable : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFAcadTable)
 public:
  TcdDXFAcadTable();
  ~TcdDXFAcadTable() override;

  // Makes TableInsert of the block named exactly BlockName, when there is one.
  void DoInsert(TcdDXFConverter* Converter);
  void Loaded(TcdDXFConverter* Converter) override;
  TFRect GetBox() override;
  // The table, then its cells through the insert.
  void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) override;

  int32_t Spare1 = 1, Spare2 = 1;
  TFPoint InsertPoint;
  std::string BlockName;
  std::unique_ptr<TcdDXFInsert> TableInsert;
};

}  // namespace jv::dwg
