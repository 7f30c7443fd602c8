#pragma once
// The import panel's own small drawing: entity records, a shared point
// array, point lists for hatches and splines, and layer names. The panel's
// readers fill it only through the Add operations; the drawing window's
// import and the text dialogs read it back record by record.
//
// Plain data without Qt, so that readers and their fuzz targets work on it
// without a window.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/panel/panel_record_slots.h"
#include "platform/memory/copy_budget.h"

enum class TEntitie : uint8_t {
  etPoint, etLine, etCircle, etArc, etElps, etSolid, etHatch, etSpln, etDim, etDimPie,
  etDimR, etDimRin, etDimAngl, etDimCf, etText, etArrow, etSecAr1, etSecAr2, etSecAr3, etBaln, etCircleSolid
};

struct TDPoint {
  double X = 0, Y = 0;
  bool operator==(const TDPoint&) const = default;
};
using TArrayDPoint = std::vector<TDPoint>;

// What a record of a circle, arc, ellipse, circle solid, dimension, text or
// balloon holds besides its points (angles in radians, counter-clockwise).
// Kept apart from the records, so that the million lines of a big drawing
// take no room for it.
struct TDrawExtra {
  std::string Text;
  double Radius = 0, StartAngle = 0, EndAngle = 0;
  double Rotation = 0, RadiusX = 0, RadiusY = 0;  // ellipse: half axes
  double Angle = 0, Height = 0;
  double Offset = 0, Dist1 = 0, Dist2 = 0;  // circle solid: Offset its ring's inner edge
};

// One record. The head is common; which of the other fields mean anything
// depends on `Kind` (point fields are positions in the store's point array,
// `List` a position in its point lists, `Extra` in its extras).
struct TDrawBase {
  TEntitie Kind = TEntitie::etPoint;
  uint8_t LineStyle = 0;  // the drawing's line type codes 0..4
  uint8_t LineWidth = 0;  // width code as the reader gave it
  uint8_t Color = 0;      // panel colour 1..16; others paint black
  int32_t Layer = 0;      // position in the layer list
  int32_t P1 = -1, P2 = -1, P3 = -1, P4 = -1;
  int32_t List = -1;
  int32_t Extra = -1;
  uint8_t Closed = 0;  // a spline: closed; a circle solid: its TSolidFill
  uint8_t Arrow1 = 0, Arrow2 = 0, Arrow = 0;
};

// What a circle solid fills of its ellipse between its two angles.
enum class TSolidFill : uint8_t {
  Whole,    // the whole disc or ellipse, whatever its angles
  Sector,   // between the arc and the radii to its ends
  Segment,  // between the arc and its chord
  Ring,     // between the arc and the arc Inner of the way out, and the radial lines joining their ends
};

// A filled circle or ellipse, or a part of one. The point of parameter t
// lies at (RadiusX cos t, RadiusY sin t) from the centre, turned by
// Rotation: on a round one t is the angle from the axis at Rotation.
struct TCircleSolid {
  TDPoint Centre;
  double Rotation = 0, RadiusX = 0, RadiusY = 0;  // axis angle, half axes
  double StartAngle = 0, EndAngle = 0;            // ellipse parameters, the start below the end
  TSolidFill Fill = TSolidFill::Whole;
  double Inner = 0;  // a ring's inner edge over its outer, between 0 and 1
};

// Sizes of the panel's dimension drawing, each the dimension scale times a
// fixed paper size.
struct TPanelDimSizes {
  double ExtensionGap = 1.0;
  double ArrowRoom = 4.0;
  double ExtensionOvershoot = 2.5;
  double CharPitch = 1.6;
  double TextGap = 0.5;
  double ArrowHalfWidth = 0.5;
  double ArrowLength = 2.5;
};

// The records a view fits or a painter draws (in runs of adjacent ones, in
// order), with the points, point lists and extras they refer to.
struct TPanelRecords {
  std::vector<std::span<const TDrawBase>> Records;
  const TPanelSlots<TDPoint>* Points = nullptr;
  size_t PointCount = 0;  // the points in use
  std::span<const TArrayDPoint> Lists;
  const TPanelSlots<TDrawExtra>* Extras = nullptr;
  size_t ExtraCount = 0;  // the extras in use

  TDPoint Pt(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < PointCount ? (*Points)[index] : TDPoint{};
  }
  // An empty list for an index the store never gave.
  const TArrayDPoint& List(int32_t index) const;
  // An empty extra for a record without one.
  const TDrawExtra& Extra(const TDrawBase& record) const;
  // What a circle solid record fills.
  TCircleSolid CircleSolid(const TDrawBase& record) const;
};

// The name a user knows a record's kind by, as a DXF file writes it.
const char* PanelKindName(TEntitie kind);

class TPanelStore {
 public:
  // Refusal tolerance of the Add operations (lengths and radii).
  static constexpr double kMinLength = 0.00005;
  // Records and points are made in blocks, so that a large file is read
  // without copying what is stored; the store passes this size early on.
  static constexpr int kGrowBy = 10000;

  // Empties records, points, point lists and layers; keeps the extents
  // minimum and the properties.
  void Clear();

  // ---- low-level store ------------------------------------------------------
  // Each returns the new entry's index, or -1 (after a beep) when the store
  // could not grow.
  int32_t AddDBase();
  int32_t CreatePoint(double x, double y);
  int32_t CreateMultiPoint(const TArrayDPoint& points);
  int32_t AddLayer(const std::string& name);  // exact match, else appended
  std::string QueryLayer(int32_t index) const;
  const std::vector<std::string>& GetLayerList() const { return Layers; }
  // The point at `index` (the origin for an index the store never gave).
  TDPoint GetPoint(int32_t index) const;
  void GetPoint(int32_t index, double& x, double& y) const;

  // ---- adding records -------------------------------------------------------
  // Style, width and colour keep their low 8 bits. A refused record (see
  // each) leaves the store unchanged; one refused for a point, length,
  // radius or angle that is not finite, or an angle past what a file
  // means, is counted in LeftOut, any other but a line too short in
  // Refused. An arc's or ellipse's angles, radians counter-clockwise from
  // the first to the second, are brought into one turn (ArcInOneTurn).
  void AddPoint(double x, double y, int color, const std::string& layer);
  void AddLine(double x1, double y1, double x2, double y2, int style, int width, int color, const std::string& layer);
  void AddCircle(double cx, double cy, double r, int style, int width, int color, const std::string& layer);
  void AddArc(double cx, double cy, double r, double a1, double a2, int style, int width, int color,
              const std::string& layer);
  void AddElps(double cx, double cy, double rotation, double rx, double ry, double a1, double a2, int style,
               int width, int color, const std::string& layer);
  void AddSolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, int color,
                const std::string& layer);
  void AddHatch(const TArrayDPoint& points, int color, const std::string& layer);
  // A filled circle or ellipse, or a part of it: `Fill` between the angles
  // (a sector or segment of a whole turn is the whole disc). Refused, and
  // counted in Refused, when an axis, a ring's inner edge or the span
  // between the angles is nothing.
  void AddCircleSolid(const TCircleSolid& solid, int color, const std::string& layer);
  void AddSpline(const TArrayDPoint& points, bool closed, int style, int width, int color, const std::string& layer);
  void AddDim(double x1, double y1, double x2, double y2, double x3, double y3, double angle, uint8_t arrow1,
              uint8_t arrow2, int color, const std::string& text, const std::string& layer);
  void AddDimPie(double x1, double y1, double x2, double y2, double r, uint8_t arrow1, uint8_t arrow2, int color,
                 const std::string& text, const std::string& layer);
  void AddDimR(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow, int color,
               const std::string& text, const std::string& layer);
  void AddDimRin(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow, int color,
                 const std::string& text, const std::string& layer);
  void AddDimAngl(double x1, double y1, double x2, double y2, double a1, double a2, double dist1, double dist2,
                  uint8_t arrow1, uint8_t arrow2, int color, const std::string& text, const std::string& layer);
  void AddDimCf(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow, int color,
                const std::string& text, const std::string& layer);
  void AddText(double x, double y, double angle, double height, int color, const std::string& text,
               const std::string& layer);
  void AddTxArrow(double x1, double y1, double x2, double y2, uint8_t arrow, int color, const std::string& text,
                  const std::string& layer);
  void AddSecAr1(double x1, double y1, double x2, double y2, uint8_t arrow, int color, const std::string& layer);
  void AddSecAr2(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow, int color,
                 const std::string& layer);
  void AddSecAr3(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                 uint8_t arrow, int color, const std::string& layer);
  void AddBaln(double x1, double y1, double x2, double y2, double r, uint8_t arrow, int color,
               const std::string& text, const std::string& layer);

  // Takes the records, points, lists and layers of `source` with the source
  // extents and paper size it read, as clearing this store and reading that
  // file into it would leave it; the dimension settings stay this store's.
  void TakeRecordsOf(TPanelStore&& source);

  // ---- reading back ---------------------------------------------------------
  // The record's extra; an empty one for a record without.
  const TDrawExtra& ExtraOf(const TDrawBase& record) const;
  // False, with the outputs untouched, for an index outside the records in
  // use. The kind is not checked: read the header first.
  int32_t RecordLength() const { return RecordCount; }
  // The records in use with what they refer to, for views and painters.
  TPanelRecords RecordRuns() const;
  bool ReadHeader(int32_t index, int& kind, int& style, int& width, int& color, std::string& layer) const;
  bool ReadPoint(int32_t index, double& x, double& y) const;
  bool ReadLine(int32_t index, double& x1, double& y1, double& x2, double& y2) const;
  bool ReadCircle(int32_t index, double& cx, double& cy, double& r) const;
  bool ReadArc(int32_t index, double& cx, double& cy, double& r, double& a1, double& a2) const;
  bool ReadElps(int32_t index, double& cx, double& cy, double& rotation, double& rx, double& ry, double& a1,
                double& a2) const;
  bool ReadSolid(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3, double& x4,
                 double& y4) const;
  bool ReadHatch(int32_t index, TArrayDPoint& points) const;
  bool ReadCircleSolid(int32_t index, TCircleSolid& solid) const;
  bool ReadSpline(int32_t index, TArrayDPoint& points, bool& closed) const;
  bool ReadDim(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3, double& angle,
               uint8_t& arrow1, uint8_t& arrow2, std::string& text) const;
  bool ReadDimPie(int32_t index, double& x1, double& y1, double& x2, double& y2, double& r, uint8_t& arrow1,
                  uint8_t& arrow2, std::string& text) const;
  bool ReadDimR(int32_t index, double& x1, double& y1, double& x2, double& y2, double& r, double& offset,
                uint8_t& arrow, std::string& text) const;
  bool ReadDimRin(int32_t index, double& x1, double& y1, double& x2, double& y2, double& r, double& offset,
                  uint8_t& arrow, std::string& text) const;
  bool ReadDimAngl(int32_t index, double& x1, double& y1, double& x2, double& y2, double& a1, double& a2,
                   double& dist1, double& dist2, uint8_t& arrow1, uint8_t& arrow2, std::string& text) const;
  bool ReadDimCf(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                 uint8_t& arrow, std::string& text) const;
  bool ReadText(int32_t index, double& x, double& y, double& angle, double& height, std::string& text) const;
  bool ReadTxArrow(int32_t index, double& x1, double& y1, double& x2, double& y2, uint8_t& arrow,
                   std::string& text) const;
  bool ReadSecAr1(int32_t index, double& x1, double& y1, double& x2, double& y2, uint8_t& arrow) const;
  bool ReadSecAr2(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                  uint8_t& arrow) const;
  bool ReadSecAr3(int32_t index, double& x1, double& y1, double& x2, double& y2, double& x3, double& y3, double& x4,
                  double& y4, uint8_t& arrow) const;
  bool ReadBaln(int32_t index, double& x1, double& y1, double& x2, double& y2, double& r, uint8_t& arrow,
                std::string& text) const;

  // ---- dimensions -----------------------------------------------------------
  double DimScale() const { return dimScale_; }
  const TPanelDimSizes& DimSizes() const { return dimSizes_; }
  void SetDimScale(double value);
  // `value` with DimRound decimals (0 to 4; other settings give ""). With
  // `trimZeros` trailing zeros of the fraction go, then a bare point.
  std::string Num2DimText(double value, bool trimZeros) const;
  int32_t DimRound = 2;

  // The minimum corner of the source drawing's extents ($EXTMIN of a DXF
  // file), by which the import shifts the drawing; Clear keeps it.
  double ExtMinX = 0, ExtMinY = 0;
  // The paper size of a JWW source's header, whose coordinates are measured
  // from the centre of that paper; -1 when the records came from elsewhere.
  int64_t JwwPaperSize = -1;
  // What a read could not make records of, by kind ("LINE", "INSERT"):
  // records refused for a value no file means (NaN, infinite, an absurd
  // angle), and what the reader itself leaves out. The import names them;
  // Clear empties it.
  std::map<std::string, int> LeftOut;
  // Records refused for their shape, by kind: a radius or axis under
  // kMinLength, a solid whose corners meet, a hatch or spline with a
  // repeated point or too few, a line shorter than kMinLength that is no
  // point. Not damage, but lost all the same, so the import names them
  // with LeftOut. Clear empties it.
  std::map<std::string, int> Refused;
  // A read met numbers no drawing has (NaN, infinities, numbers past the
  // doubles): damage. The entities holding them are in LeftOut; Clear
  // resets it.
  bool DamagedValues = false;
  // Characters of the read's texts and layer names that CP932 lacks, read
  // as "?": the import says how many. Clear resets it.
  size_t ReplacedCharacters = 0;
  // Layers whose names met once characters were replaced, kept apart by a
  // number: the import says how many. Clear resets it.
  size_t NumberedLayers = 0;
  // The code page the file names when the program cannot read it (its
  // texts were read as the system's): the import names it. Clear empties it.
  std::string UnreadCodePage;
  // The other drawings the file places by reference, which the read leaves
  // out: each by its name as the file gives it (UTF-8), once, for the
  // import to name. Clear empties it.
  std::vector<std::string> UnreadReferences;
  // Entities of the paper space (layouts) a read left out, taking the
  // model: the import says how many. Clear resets it.
  size_t PaperSpaceLeftOut = 0;
  // Circle solids a read could not place, numbers sound but what they
  // fill unknown or nothing (no radius, an unknown fill kind, no sweep):
  // the import says how many. Clear resets it.
  size_t UnplacedCircleSolids = 0;
  // Multi-line texts a code of which, its ";" past a paragraph break, took
  // those paragraphs in: the import names them. Clear resets it.
  size_t ParagraphsTaken = 0;
  // The copies of blocks a read made, taken from one budget; once it is
  // spent the read makes no more. `Block` names the block placed in the
  // drawing whose copies were cut, `Line` the line of the file that places
  // it (0 from a file without lines). Clear starts them afresh.
  struct BlockCopies {
    jv::CopyBudget Budget;
    std::string Block;
    int64_t Line = 0;
    // Afresh, for a new read.
    void Restart() {
      Budget.Restart();
      Block.clear();
      Line = 0;
    }
  } Copies;

 protected:
  TPanelSlots<TDrawBase> Records;  // slots made so far; RecordCount in use
  int32_t RecordCount = 0;
  TPanelSlots<TDPoint> Points;     // slots made so far; PointCount in use
  int32_t PointCount = 0;
  TPanelSlots<TDrawExtra> Extras;  // slots made so far; ExtraCount in use
  int32_t ExtraCount = 0;
  std::vector<TArrayDPoint> PointLists;
  std::vector<std::string> Layers;
  // Layer positions by name, so that a record finds its layer at once.
  std::unordered_map<std::string, int32_t> layerIndex_;

 private:
  // A record of `kind` with its points stored in order, or nullptr when the
  // store could not grow (nothing is then left behind).
  // With `extra` the record gets a fresh extra of its own.
  TDrawBase* NewRecord(TEntitie kind, int style, int width, int color, const std::string& layer,
                       std::initializer_list<TDPoint> points, const TArrayDPoint* list = nullptr, bool extra = false);
  // Counts a record of `kind` refused as damage; false, for the caller's return.
  bool Damaged(TEntitie kind);
  // Counts a record of `kind` refused for its shape.
  void Refuse(TEntitie kind);
  TDrawBase* NewExtraRecord(TEntitie kind, int color, const std::string& layer, std::initializer_list<TDPoint> points) {
    return NewRecord(kind, 0, 0, color, layer, points, nullptr, true);
  }
  // The extra of a record made with one.
  TDrawExtra& ExtraFor(const TDrawBase& record) { return Extras[record.Extra]; }
  // The two radius dimension kinds share their fields.
  void AddRadiusRecord(TEntitie kind, double x1, double y1, double x2, double y2, double r, double offset,
                       uint8_t arrow, int color, const std::string& text, const std::string& layer);
  const TDrawBase* At(int32_t index) const;
  TDPoint Pt(int32_t index) const { return GetPoint(index); }

  double dimScale_ = 1.0;
  TPanelDimSizes dimSizes_;
};
