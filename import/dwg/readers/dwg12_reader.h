#pragma once
// Reader of the DWG versions before R13 (AC1003, AC1004, AC1006, AC1009):
// plain little-endian records, a file header with the section addresses
// and table descriptors, fixed-size table records and entity records of
// their own length; jump records lead into the extra entity section and
// back. A record list that breaks off or runs past its section's end ends
// the section, a record whose fields do not fit in it is left out, and
// both are noted as damage, as are a record of no known type and (AC1009)
// one whose check sum does not hold. A double no drawing holds reads as 0
// and is damage of its record: the entity is left out and named (with the
// polyline or insert it is a part of), a block or table entry keeps the 0.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/dwg/readers/dwg_file_reader.h"

namespace jv::dwg {

class TcdDXFBlock;
class TcdDXFInsert;
class TcdDXFLineType;

// The name a DXF file gives the entity of a record type read here, by
// which a user knows what was left out; "?" for any other type.
const char* Dwg12EntityKind(int Type);

class Tdwg12Reader : public TdwgReader {
 public:
  static constexpr std::size_t kHeaderSize = 84;
  static constexpr std::size_t kVPortTableAt = 0x500;

  using TdwgReader::TdwgReader;

  void ReadHeader() override;
  void ReadObjects() override;
  // These files keep no preview: the whole drawing is read.
  void ReadImage() override { ReadObjects(); }

  // The block table: each name with its offset inside the blocks section.
  const std::vector<std::pair<std::string, std::uint32_t>>& BlockList() const { return blocks_; }

 private:
  struct Table {
    int recordSize = 0;
    std::int32_t count = 0;
    std::int32_t start = 0;
  };
  // What an entity record says before its own fields.
  struct Record {
    int type = 0;
    int flags = 0;
    int options = 0;
    double elevation = 0;
    bool noLoad = false;
    TcdDXFEntity* entity = nullptr;
  };

  bool OldVer() const { return version < 3; }
  // Reads at pos_, which moves; past the end of the file, or of the record
  // being read, they throw.
  const std::uint8_t* Take(std::size_t N);
  int ReadByte() { return *Take(1); }
  int ReadWord();
  double ReadDouble();
  // The double, or 0 with the damage marked when no drawing holds it.
  double FileDouble(double V);
  double ReadAngle();
  TFPoint ReadPoint(bool ThreeD, double Elevation);
  std::string ReadString();
  std::string ReadName(std::size_t At) const;
  // The font file named by the text style at Index, "" when there is none.
  std::string StyleFont(std::size_t Index) const;
  // Start and End of a section the header names, fitted into the file: a
  // section that lies outside is damage and left empty (false), one that
  // runs past the end is damage and cut there.
  bool FitSection(std::int64_t& Start, std::int64_t& End) const;
  Table TableAt(std::size_t At) const;
  // The records of the table that lie within the file.
  std::int32_t RecordsInFile(const Table& T, int Need) const;

  // Each record of the table within the file becomes an entity of the
  // section; Read gives nil to end the table.
  void ReadTable(const Table& T, int Need, TConvSection Section,
                 const std::function<std::unique_ptr<TcdDXFEntity>(std::size_t At)>& Read);
  void ReadBlks();
  void ReadVPorts();
  void ReadLTypes();
  void ReadLayers();
  void ReadEntities(std::int64_t Start, std::int64_t End);
  // Reads the record at Position of the given length; false when its
  // fields do not fit in it.
  bool ReadRecord(std::int64_t Position, int Length);
  // AC1009: the record's last two bytes are the check sum of those before.
  bool CheckSumHolds(std::int64_t Position, int Length) const;
  // Where the jump record at Position leads, and the end of the section it
  // leads into; false when it leads outside the sections.
  bool JumpTarget(std::int64_t Position, std::int64_t Start, std::int64_t End, std::int64_t& To,
                  std::int64_t& ToEnd) const;
  void ReadData(Record& R);
  void ReadDimension(Record& R);
  TcdDXFEntity* GetOwner(Record& R);
  // A record that held a double no drawing has; true when its entity is
  // left out.
  bool LeaveOutDamaged(const Record& R, TcdDXFEntity* Owner);
  // Parent is the entity the vertices or attributes that follow belong to,
  // in Owner; the run before ends.
  void StartParts(TcdDXFEntity* Parent, TcdDXFEntity* Owner, int Type);
  // A run of parts ends: a parent with a damaged part is left out.
  void EndParts();
  // The block being read is read whole: inserts of it may load it.
  void EndBlock();
  std::string NextBlkName() const;
  void FindBlock(TcdDXFInsert& Insert);
  void Progress(int Stage);

  std::size_t pos_ = 0;
  std::size_t limit_ = SIZE_MAX;  // the end of the record being read
  std::vector<std::pair<std::string, std::uint32_t>> blocks_;
  std::unordered_map<std::uint32_t, std::size_t> block_at_;
  std::vector<TcdDXFLineType*> ltypes_;
  TcdDXFBlock* current_block_ = nullptr;
  TcdDXFEntity* last_parent_ = nullptr;
  TcdDXFEntity* parent_owner_ = nullptr;  // what holds last_parent_
  int parent_type_ = 0;
  bool parts_damaged_ = false;  // a part of last_parent_ held damage
  bool damaged_value_ = false;  // in the record being read
  std::int64_t record_offset_ = 0;
  std::int64_t done_ = 0;
  std::int64_t total_ = 0;
  std::int64_t entities_start_ = 0, entities_end_ = 0, blocks_start_ = 0, blocks_end_ = 0;
  // The extra entity section that jump records lead into.
  std::int64_t extras_start_ = 0, extras_end_ = 0;
  Table block_table_, layer_table_, style_table_, ltype_table_;
};

}  // namespace jv::dwg
