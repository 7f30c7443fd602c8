// The engine's reader of ASCII DXF text. It scans the converter's source in
// place, one line at a time, and builds the model object by object: each
// DXF object kind has a small reader class whose generic slots take the
// group values, and whose Commit fills the model entity made beside it.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dxf_pairs.h"

namespace jv::dwg {

class TdxfReader;
struct TdxfRow;

// A failed DXF load; the message names the line where it happened.
class EdxfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The generic record of one DXF object: one slot per group code.
class TdxfEntity {
 public:
  TdxfEntity();
  virtual ~TdxfEntity() = default;
  TdxfEntity(const TdxfEntity&) = delete;
  TdxfEntity& operator=(const TdxfEntity&) = delete;
  // A reader is made and dropped for every object read: the few sizes
  // the kinds have are kept, once freed, for the next of their size.
  static void* operator new(size_t Size);
  static void operator delete(void* P, size_t Size);

  // Takes one group that is not 0 or 66.
  virtual void ReadProperty(TdxfReader& R);
  // Takes one group of the object embedded after group 101 (the columns
  // of an R2018 MTEXT, the MTEXT of a multi-line attribute): its values
  // are its own, never the object's. Left unread by default.
  virtual void ReadEmbedded(TdxfReader&) {}
  // Copies the slots into the model entity.
  virtual void Commit(TdxfReader& R);
  virtual bool IsTerminator() const { return false; }

  // Reads the object's groups, commits it, then its children.
  void ReadState(TdxfReader& R);
  void ReadProps(TdxfReader& R);
  void ReadEntities(TdxfReader& R);
  void Coord(TdxfReader& R);
  void SetLType(TdxfReader& R, TcdDXFEntity* Target);

  std::string& Str(int Group) { return Strings[Group]; }
  TFPoint& Pt(int Group) { return Points[Group % 10]; }
  double& Flt(int Group) { return Floats[Group - 40]; }
  int32_t& Int(int Group) { return Ints[Group - 60]; }

  // The model entity, owned here until a parent takes it; the root's is
  // the converter's main group, which the reader never owns.
  TcdDXFEntity* Model = nullptr;
  std::unique_ptr<TcdDXFEntity> Owned;
  std::array<std::string, 10> Strings;  // 1 to 9
  std::array<TFPoint, 10> Points;
  std::array<double, 20> Floats{};
  std::array<int32_t, 20> Ints{};
  TFPoint Extrusion{0, 0, 1};
  double Elevation = 0;
  double ZThick = 0;
  int32_t LineWeight = 0;
  const char* SrcEnd = nullptr;
  const char* SrcStart = nullptr;
  bool EntitiesFollow = false;
  // The model is a section the converter owns; its parent only lists it.
  bool ConverterOwned = false;

 protected:
  // The common properties, given to Target (the model, or a part of it).
  void CommitTo(TdxfReader& R, TcdDXFEntity* Target);

 private:
  [[gnu::cold]] void TakeDamage(TdxfReader& R);
  // The end of the text ended this record's groups.
  [[gnu::cold]] void TakeCut(TdxfReader& R);
};

class TdxfReader {
 public:
  explicit TdxfReader(TcdDXFConverter& Converter);

  // Reads the converter's source into its model. Throws EdxfError.
  void Load();
  // The next group code and value line.
  void Next();
  int IntValue() const;
  double FloatValue() const { return has_number_ ? number_ : NumberOfValue(); }
  int HandleValue() const;
  // The value just read is one no drawing has where it belongs: damage of
  // the object being read.
  void NoteDamagedValue() const {
    damaged_value_ = true;
    Converter.DamagedValues = true;
  }
  // Inline: called after every object read.
  void DoEvent(const TcdConverterEvent& Event) {
    if (Event) Event.Code(Event.Data, &Converter);
  }
  std::unique_ptr<TdxfEntity> CreateEntity(std::string_view Name);
  // The model whose children are being read, nil at the top.
  TcdDXFEntity* OpenParent() const { return open_.empty() ? nullptr : open_.back(); }
  bool IsOpen(const TcdDXFEntity* Model) const;
  // Every group being read keeps whatever object it is handed: only then
  // can a table read now take a slot of the converter.
  bool OpenChainKeeps() const;

  TcdDXFConverter& Converter;
  std::unique_ptr<TdxfEntity> Root;
  int32_t LineNo = 0;
  int32_t Code = 0;
  // The value line, seen in the source (or in the reader's own copy of a
  // text converted from UTF-8); valid until the next Next.
  std::string_view Value;
  const char* Current = nullptr;
  const char* EndPos = nullptr;
  const char* PairStart = nullptr;
  // A pair 0/EOF was read.
  bool ReachedEof = false;
  // The text has ended (or the read was stopped): from here on every pair
  // is the 0/SEQEND that ends every open run.
  bool TextEnded = false;
  // After Load: the text ended, or the read stopped, before its 0/EOF, or
  // it is damaged; the model holds what could be read.
  bool CutShort = false;
  // A group code or number that does not parse, or a NUL byte, before
  // the 0/EOF: the pairs around it may have been read out of step.
  mutable bool Damaged = false;
  // After Load: the text is a binary DXF, which this reader does not read;
  // nothing was read.
  bool NotRead = false;
  // A text of this many bytes or more is split into pairs ahead, on a
  // thread of its own, this many pairs at a time; a small one is split as
  // it is read, where a thread would cost more than it gives.
  size_t ReadAheadFrom = kReadAheadBytes;
  size_t ReadAheadPairs = 1024;
  static constexpr size_t kReadAheadBytes = 4 << 20;
  static constexpr size_t kReadAheadChunks = 4;

 private:
  friend class TdxfEntity;
  // FloatValue of a value not split as a plain decimal.
  double NumberOfValue() const;
  // The value of a file in UTF-8 as the reader takes it (Next).
  void TakeUtf8Value();
  // The 0/SEQEND that stands in for what the text lacks (Next).
  [[gnu::cold]] void EndText();
  std::vector<TcdDXFEntity*> open_;
  std::string converted_;
  // The number of the value read last, when its group is a number group
  // and its text a plain decimal.
  double number_ = 0;
  bool has_number_ = false;
  // A number no drawing has (NaN, an infinity, one past the doubles) was
  // read, as 0, in the object being read or in one it holds: damage of
  // the object, which it takes once its children are read (TakeDamage).
  mutable bool damaged_value_ = false;
  std::unique_ptr<TdxfReadAhead> ahead_;
  TdxfPair split_;  // the pair split here, without ahead_
  // The object names met last with their rows (nil for names no class
  // reads): a drawing repeats a few names, and the table is hashed.
  struct SeenName {
    std::string name;
    const TdxfRow* row = nullptr;
  };
  std::array<SeenName, 8> names_seen_;
  size_t names_used_ = 0;
  // The pair read last named the header variable $ACADVER.
  bool version_next_ = false;
  // Where a UTF-8 file's values are names, kept as the file spells them:
  // the HEADER section's values (no object reads them), and the group that
  // names the object being read besides the common ones, -1 for none.
  bool version_next_was_ = false;  // the pair read last gave $ACADVER
  bool section_next_ = false;      // the pair read last opened a section
  bool in_header_ = false;
  int object_name_group_ = -1;
  int object_file_group_ = -1;  // the group naming a file the object refers to
  // The text starts with the byte-order mark of UTF-8.
  bool utf8_mark_ = false;
};

// Reads DXF text from Stream into Converter as the picture host does;
// true when the text was cut short (TdxfReader::CutShort).
bool ReadDXFStream(TcdDXFConverter& Converter, std::istream& Stream);
// A DXF drawing file in a new converter (reference count 1), its folder
// set for the files it names; nil when the file cannot be opened. A file
// cut short, or not read at all, is noted with the picture being loaded
// (the one naming it).
TcdDXFConverter* LoadDXFDrawingFile(const std::string& Path);
// Lets drawings load their DXF references through this reader; other
// files still go to the loader installed before.
void RegisterDXFReader();

}  // namespace jv::dwg
