// Points, boxes, 4x3 matrices, object coordinate systems and the small list
// and search routines every class of the CAD model computes with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jv::dwg {

struct TFPoint {
  double X = 0, Y = 0, Z = 0;
};
struct TF2DPoint {
  double X = 0, Y = 0;
};
struct TdxfPoint {
  float X = 0, Y = 0, Z = 0;
};
struct TPoint {  // integer point of the drawing surface
  int X = 0, Y = 0;
};

// Y grows upward: Top is the larger Y. The first corner holds (Left, Top,
// Z1), the second (Right, Bottom, Z2).
struct TFRect {
  double Left = 0, Top = 0, Z1 = 0, Right = 0, Bottom = 0, Z2 = 0;
  TFPoint TopLeft() const { return {Left, Top, Z1}; }
  TFPoint BottomRight() const { return {Right, Bottom, Z2}; }
};

// Row-vector convention: p' = p.M; rows 0-2 are the images of the axes,
// row 3 the translation.
struct TFMatrix4x3 {
  double M[4][3] = {};
};

struct TcdLine {
  TFPoint Point1, Point2;
};

enum class TIntersectionMode { imNone, imPoint, imLine, imPlane };
enum class TcdAxes { axisX, axisY, axisZ };
enum class TcdHatchStyle {
  hsSolid, hsPatternData, hsHorizontal, hsVertical, hsFDiagonal, hsBDiagonal, hsCross, hsDiagCross
};
enum class TcdImportMode : uint8_t { imView = 0, imImport = 1 };
enum class TcdCADSpace { cs2D, cs3D, csUndefined };
enum class TcdBorderType { btGlobal, btRatio };
enum class TObjectSnapMode { osNone, osAll, osEndPt, osIntersection, osCenter, osInsert };

inline constexpr double MaxTcdFloat = 1.7e308;
inline constexpr TFPoint cnstFPointZero{0, 0, 0};
inline constexpr char cnstDefaultSHXFont[] = "simplex.shx";
inline constexpr char sEncryptedByPassword[] = "Encrypted by password";
inline constexpr char sUnsupportedOldVersion[] = "Unsupported old DWG version ID:";
inline constexpr char sUnsupportedNewVersion[] = "Unsupported new DWG version ID:";
inline constexpr const char* cnstArrowBlockNames[20] = {
    "_CLOSEDFILLED", "_CLOSEDBLANK", "_CLOSED", "_DOT", "_ARCHITECTURALTICK",
    "_OBLIQUE", "_OPEN", "_ORIGIN", "_ORIGIN2", "_RIGHTANGLE",
    "_OPEN30", "_DOTSMALL", "_DOTBLANK", "_DOTSMALLBLANK", "_BOX",
    "_BOXFILLED", "_DATUMTRIANGLE", "_INTEGRAL", "_USERARROW", "_NONE"};

// --- points, boxes and numbers ---
TFPoint MakeFPoint(double X, double Y, double Z);
TF2DPoint MakeF2DPoint(double X, double Y);
TFPoint FltPoint3D(double X, double Y, double Z);
TFPoint FloatPoint(double X, double Y);
TdxfPoint MakeDXFPoint(float X, float Y, float Z);
TFPoint MakeFPointFromDXF(const TdxfPoint& P);
TdxfPoint MakeDXFFromFPoint(const TFPoint& P);
TFRect MakeFRect(double Left, double Top, double Z1, double Right, double Bottom, double Z2);
TFRect FloatRect(double Left, double Top, double Right, double Bottom);
TFRect BadRect();
TFRect UnitRect();
bool IsBadRect(const TFRect& R);
// Inline: boxes of samples and corners call it once a point.
inline void ExpandFRect(TFRect& R, const TFPoint& P) {
  R.Left = std::min(R.Left, P.X);
  R.Top = std::max(R.Top, P.Y);
  R.Z1 = std::min(R.Z1, P.Z);
  R.Right = std::max(R.Right, P.X);
  R.Bottom = std::min(R.Bottom, P.Y);
  R.Z2 = std::max(R.Z2, P.Z);
}
// The same in the plane only, for points known to share one Z.
inline void ExpandFRectXY(TFRect& R, const TFPoint& P) {
  R.Left = std::min(R.Left, P.X);
  R.Right = std::max(R.Right, P.X);
  R.Top = std::max(R.Top, P.Y);
  R.Bottom = std::min(R.Bottom, P.Y);
}
void UnionFRect(TFRect& R, const TFRect& S);
void OffsetFRect(TFRect& R, double dX, double dY, double dZ);
void NormalizeFRect(TFRect& R);
TFPoint RotateFPoint(const TFPoint& P, double Angle);
void RotateFRect(TFRect& R, double Angle);
void TransRectCorners(TFRect& R, const TFMatrix4x3& M);
double Degree(double A);
double Radian(double A);
double CDArcCos(double X);
double DistanceF(const TFPoint& P, const TFPoint& Q);
double DistanceI(const TPoint& P, const TPoint& Q);
double Min(double A, double B);
double Max(double A, double B);
void SwapCDFloats(double& A, double& B);
void SwapInts(int& A, int& B);
double Proportional(double A, double B, double V, bool Invert);
double ConvToFloatDef(std::string_view S, double Default);
// A single-precision field's value: out-of-range values are held at the
// largest float of their sign, NaN stays NaN.
float ToSingle(double V);
bool PointsDiffer(const TFPoint& A, const TFPoint& B);
bool IsExtruded(const TFPoint& N);
bool IsNonZero(const TFPoint& N);
double Length2D(const TFPoint& V);
// Scales X and Y of the entry in place, as the vertex readers expect.
TFPoint* GetVertex(std::vector<TFPoint>* List, int Index, double Scale);
void GetSinglePts(std::span<const TFPoint> Points, std::vector<TFPoint>* List);

// --- matrices ---
TFMatrix4x3 IdentityMat();
TFMatrix4x3 StdMat(const TFPoint& S, const TFPoint& T);
void MatOffset(TFMatrix4x3& M, const TFPoint& T);
inline TFPoint PtXMat(const TFPoint& P, const TFMatrix4x3& M) {
  double r[3];
  for (int j = 0; j < 3; ++j) r[j] = P.X * M.M[0][j] + P.Y * M.M[1][j] + P.Z * M.M[2][j] + M.M[3][j];
  return {r[0], r[1], r[2]};
}
TFMatrix4x3 MatXMat(const TFMatrix4x3& A, const TFMatrix4x3& B);  // A first
bool IsRotated(const TFMatrix4x3& M);
TFMatrix4x3 TransposeMat(const TFMatrix4x3& M);

// --- object coordinate systems (the arbitrary axis algorithm) ---
TFPoint Vector(const TFPoint& A, const TFPoint& B);
TFPoint Ort(const TFPoint& V);
TFPoint Reverse(const TFPoint& V);
void DoNewAutoCADAxes(const TFPoint& N, TFPoint& Ax, TFPoint& Ay, TFPoint& Az);
void DoPreExtrusion(TFPoint& P, const TFPoint& N);
void DoExtrusion(TFPoint& P, const TFPoint& N);
void MatFromExtr(const TFPoint& N, TFMatrix4x3& M, double Angle);
TFPoint TurnAroundOfVector(const TFPoint& P, const TFPoint& Axis, double Angle);
void GetViewTwistMatrix(const TFPoint& ViewDir, TFMatrix4x3& M, double Twist);

// --- intersections ---
TFPoint GetIntersectingPoint(const TcdLine& L1, const TcdLine& L2, TIntersectionMode& Mode);
int ClassifyPoint(const TFPoint& P, const TFPoint& A, const TFPoint& B);
std::vector<TFPoint> GetIntresectingRectAndLine(const TFRect& R, const TcdLine& L,
                                                TIntersectionMode& Mode);

// --- lists ---
// The model's lists own their items through std::unique_ptr or by value;
// these keep the nil-tolerant forms the readers call.
template <class List> void ClearList(List* L) {
  if (L) L->clear();
}
template <class List> void ClearRecordList(List* L) { ClearList(L); }
template <class List> void ClearListWithNilCheck(List* L) { ClearList(L); }
template <class List> void ClearRecordListOfList(List* L) { ClearList(L); }
template <class List> void FreeList(std::unique_ptr<List>& L) { L.reset(); }
template <class List> void FreeRecordList(std::unique_ptr<List>& L) { L.reset(); }
template <class List> void FreeRecordListOfList(std::unique_ptr<List>& L) { L.reset(); }

// Not stable: equal items may change places.
template <class T, class Compare>
void SortList(std::vector<T>& Items, Compare compare, int L, int R) {
  while (L < R) {
    int i = L, j = R;
    const T pivot = Items[(L + R) / 2];
    do {
      while (compare(Items[i], pivot) < 0) ++i;
      while (compare(Items[j], pivot) > 0) --j;
      if (i <= j) {
        std::swap(Items[i], Items[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) SortList(Items, compare, L, j);
    L = i;
  }
}

// Index is the position found, or where Data would be inserted.
template <class T, class D, class Compare>
bool BinSearch(const std::vector<T>& List, Compare compare, int& Index, const D& Data) {
  int lo = 0, hi = static_cast<int>(List.size());
  for (;;) {
    Index = (lo + hi) / 2;
    if (lo == hi) return false;
    const int c = compare(List[Index], Data);
    if (c == 0) return true;
    if (c < 0)
      lo = Index + 1;
    else
      hi = Index;
  }
}

int CompareFPointByXCoord(const TFPoint& A, const TFPoint& B);
int CompareFPointByYCoord(const TFPoint& A, const TFPoint& B);
int CompareDXFPointByXCoord(const TdxfPoint& A, const TdxfPoint& B);
int CompareDXFPointByYCoord(const TdxfPoint& A, const TdxfPoint& B);

// Fixed-size array of doubles for the spline code; callers keep indexes in
// range.
class TcdDoubleArray {
 public:
  explicit TcdDoubleArray(int Count) : data_(Count > 0 ? Count : 0, 0.0) {}
  int Count() const { return static_cast<int>(data_.size()); }
  void Clear() { std::fill(data_.begin(), data_.end(), 0.0); }
  double& Items(int I) { return data_[I]; }
  double Items(int I) const { return data_[I]; }

 private:
  std::vector<double> data_;
};

}  // namespace jv::dwg
