#pragma once
// Reader of JWW drawings: a fixed header followed by an MFC-archive object
// stream (class tags, schema numbers, class names, object references) that
// holds the drawing's main list and then its block definitions.
//
// The reader works on bytes in memory and never reads past their end: a
// short header or record makes the read fail instead of crashing, and every
// count from the file is only trusted as far as bytes remain to back it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

// Strings are kept as the file's CP932 bytes.
struct JWWPrtPen2 {
  std::string Name;
  uint32_t Color = 0, Width = 0;
  double PointRadius = 0;
};
struct JWWLType4 {
  std::string Name;
  uint32_t Segments = 0;
  std::array<double, 10> Pitch{};
};

// Every header field of the file, grouped as the file lays them out; the
// members named ItemN hold settings the import does not interpret.
struct JWWHead {
  std::string Signature;  // "JwwData."
  uint32_t Version = 0;
  std::string Memo;
  uint32_t PaperSize = 0;
  uint32_t WriteGroup = 0;
  std::array<std::array<uint8_t, 148>, 16> GroupBlocks{};  // kept raw
  std::array<uint32_t, 14> Reserved{};
  std::array<uint32_t, 7> Item8{};
  std::array<double, 3> Item9{};
  std::array<uint32_t, 2> Item10{};
  std::array<double, 5> Item11{};
  std::array<std::array<std::string, 16>, 16> LayerNames;  // [group][layer]
  std::array<std::string, 16> GroupNames;
  std::array<double, 2> Item14a{};
  uint32_t Item14b = 0;
  double Item14c = 0;
  std::array<double, 2> Item15{};  // version 300 and above
  uint32_t Item16 = 0;
  std::array<double, 6> Item17{};
  struct Mark {
    double A = 0, B = 0, C = 0;
    uint32_t D = 0;  // version 300 and above
  };
  std::array<Mark, 8> Marks{};  // 4 below version 300
  // SXF tables, version 420 and above
  std::array<std::array<uint32_t, 2>, 257> SxfScreenPens{};
  std::array<JWWPrtPen2, 257> SxfPrinterPens;
  std::array<std::array<uint32_t, 4>, 33> SxfLineTypes{};
  std::array<JWWLType4, 33> SxfNamedLineTypes;
  std::array<double, 3> Item19a{};  // item 19: version 300 and above
  uint32_t Item19b = 0;
  std::array<double, 3> Item19c{};
  uint32_t Item19d = 0;
  std::array<double, 11> Item20{};
  std::array<std::array<uint32_t, 2>, 10> ScreenPens{};  // colour, width
  struct PrinterPen {
    uint32_t Color = 0, Width = 0;
    double PointRadius = 0;
  };
  std::array<PrinterPen, 10> PrinterPens{};
  std::array<std::array<uint32_t, 4>, 8> LineTypes2to9{};
  std::array<std::array<uint32_t, 5>, 5> LineTypes11to15{};
  std::array<std::array<uint32_t, 4>, 4> LineTypes16to19{};
  std::array<uint32_t, 11> Switches{};
  std::array<uint32_t, 5> Item27a{};
  std::array<double, 9> Item27b{};
  std::array<uint32_t, 2> Item27c{};
  struct TextKind {
    double SizeX = 0, SizeY = 0, Spacing = 0;
    uint32_t Color = 0;
  };
  std::array<TextKind, 10> TextKinds{};
  std::array<double, 3> Item30a{};
  std::array<uint32_t, 2> Item30b{};
  std::array<double, 2> Item30c{};
  uint32_t Item30d = 0;
  std::array<double, 6> Item30e{};
};

// The head every record starts with.
struct CDataHead {
  uint32_t Group = 0;
  uint8_t PenStyle = 0;   // 100 in a point: code, angle and scale follow
  uint16_t PenColor = 0;  // 10 in a solid: its own RGB colour follows
  uint16_t PenWidth = 0;  // in the file from version 351; 0 below
  uint16_t Layer = 0;     // 0..15 within its group
  uint16_t LayerGroup = 0;
  uint16_t Flags = 0;
};
struct CDataSen : CDataHead {
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};
struct CDataEnko : CDataHead {
  double CenterX = 0, CenterY = 0, Radius = 0;
  double StartAngle = 0, ArcAngle = 0, TiltAngle = 0;  // radians; arc angle signed
  double Flatness = 1;  // second radius over radius
  uint32_t FullCircle = 0;
};
struct CDataTen : CDataHead {
  double X = 0, Y = 0;
  uint32_t Flag = 0;
  uint32_t Code = 0;  // the three only with pen style 100
  double Angle = 0, Scale = 0;
};
struct CDataMoji : CDataHead {
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
  uint32_t Kind = 0;
  double SizeX = 0, SizeY = 0, Spacing = 0, Angle = 0;  // angle in degrees
  std::string FontName, Text;
};
struct CDataSolid : CDataHead {
  std::array<double, 8> Corners{};  // x1, y1 .. x4, y4
  uint32_t Rgb = 0;                 // only with pen colour 10
};
struct CDataBlock : CDataHead {
  std::array<double, 5> Values{};
  uint32_t Number = 0;
};
struct CDataSunpou : CDataHead {
  CDataSen Line;
  CDataMoji Text;
  uint16_t Mode = 0;  // this and the rest from version 420
  std::array<CDataSen, 2> Lines{};
  std::array<CDataTen, 4> Points{};
};
struct CDataList : CDataHead {
  uint32_t Number = 0;
  uint32_t Value1 = 0, Value2 = 0;
  std::string Name;
  uint32_t Count = 0;  // entries that follow the definition
};

enum class CDataType { Sen = 0, Enko = 1, Ten = 2, Moji = 3, Sunpou = 4, Solid = 5, Block = 6 };

// Block definitions and the records read inside them, in file order.
class TJWWBlockList {
 public:
  using Entry = std::variant<CDataSen, CDataEnko, CDataTen, CDataMoji, CDataSunpou, CDataSolid, CDataBlock>;

  void Init();
  void AddBlockList(const CDataList& definition) {
    definitions_.push_back(definition);
    firsts_.push_back(entries_.size());
  }
  template <class Record>
  void AddDataList(const Record& record) {
    entries_.emplace_back(record);
  }
  int getBlockListCount() const { return static_cast<int>(definitions_.size()); }
  // The last definition with that number; false (output unchanged) when none.
  bool GetBlockList(uint32_t number, CDataList& definition) const;
  uint32_t GetDataListCount(uint32_t number) const;
  // Entry i of the definition with that number; nullptr when the number or
  // position leads past the entries (instead of an index error).
  const Entry* GetData(uint32_t number, uint32_t i) const;
  bool GetDataType(uint32_t number, uint32_t i, CDataType& type) const;
  size_t EntryCount() const { return entries_.size(); }
  const std::vector<CDataList>& Definitions() const { return definitions_; }
  // The entries read inside definition `k` (a position in Definitions()),
  // however many it announced.
  std::span<const Entry> EntriesOf(size_t k) const;

 private:
  std::vector<CDataList> definitions_;
  std::vector<Entry> entries_;
  std::vector<size_t> firsts_;  // per definition, its first entry
};

// What one read gives: the header, the main list by kind and the blocks.
struct TJwwDrawing {
  JWWHead JWWHd;
  std::vector<CDataSen> JWWSen;
  std::vector<CDataEnko> JWWEnko;
  std::vector<CDataTen> JWWTen;
  std::vector<CDataMoji> JWWMoji;
  std::vector<CDataSolid> JWWSolid;
  std::vector<CDataBlock> JWWBlock;
  std::vector<CDataSunpou> JWWSunpou;
  TJWWBlockList JWWBlockList;
  // Characters of the texts made "?": bytes CP932 does not decode, and
  // what a UTF-16 text holds that CP932 lacks.
  size_t ReplacedCharacters = 0;
};

enum class JwwResult {
  Read,     // header accepted, records read
  Refused,  // no such file, wrong signature or version
  // The bytes end inside the header or a record, a list ends before the
  // count it announced, a tag names no class read before it, or the stream
  // ends at its first tag with more than zeros after it.
  Damaged,
};

// Reads the header only into `drawing.JWWHd`.
JwwResult JwwCheckBytes(std::span<const uint8_t> bytes, TJwwDrawing& drawing);
// Empties the record arrays and the block list, then reads header and
// records. A damaged file leaves what was read before the damage.
JwwResult JwwReadBytes(std::span<const uint8_t> bytes, TJwwDrawing& drawing);

// The same on a file; a missing or unreadable file is Refused, a file over
// 256 MiB (far beyond any drawing) is Damaged.
JwwResult jwwCheck(const std::string& fileName, TJwwDrawing& drawing);
JwwResult jwwRead(const std::string& fileName, TJwwDrawing& drawing);
