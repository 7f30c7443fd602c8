#pragma once
// Reader of whole DWG files of R13 to R2004 (AC1012 to AC1018): the section
// locators, the header variables the model keeps, the class map, the handle
// map of the object map, and then every object it can turn into a model
// entity. AC1018 files are first rebuilt into the R13 layout. The older
// versions derive their reader from this one (dwg12_reader.h).
//
// The whole file is in memory; every offset and size the file names is
// checked against it (against the rebuilt stream for AC1018): a section
// outside is left unread, an object outside is dropped, and each object is
// read within its own size. What was cut off that way is noted (Damage).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/dwg/readers/dwg2004_unpack.h"
#include "import/dwg/readers/dwg_converter.h"
#include "import/dwg/readers/dwg_decode_ahead.h"
#include "import/dwg/readers/dwg_object.h"

namespace jv::dwg {

// The one error of the DWG readers. A refusal of the whole file (a version
// or a protection it does not read) says which, so that the program says it
// in the user's language; other texts are shown as they stand.
enum class DwgRefusal { None, Version, Password };
class EdwgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  EdwgError(const std::string& Text, DwgRefusal Kind, std::string Version = {})
      : std::runtime_error(Text), Refusal(Kind), RefusedVersion(std::move(Version)) {}
  DwgRefusal Refusal = DwgRefusal::None;
  std::string RefusedVersion;  // the file's version text, for a version refused
};

// Version index of the first six bytes of a file: 0 AC1003/AC1004, 1 AC1006,
// 3 AC1009, 4 AC1012/AC1013, 5 AC1014, 6 AC1015, 7 AC1018. Throws EdwgError
// naming the text as too old or too new for anything else.
std::uint8_t DWGVersion(std::string_view Text);
inline constexpr std::uint8_t kDwgLastR12 = 3;

// While set, a load stops after the preview bitmap when the file has one.
bool& DwgPreviewOnly();

// Stage 0 start, 1 running, 2 end.
using TdwgProgress = std::function<void(int Stage, int Done, int Total)>;

class TdwgReader : public TdwgObjectSource {
 public:
  // File is the whole file; it must outlive the reader.
  TdwgReader(TcdDWGConverter& Converter, std::span<const std::uint8_t> File);
  TdwgReader(const TdwgReader&) = delete;
  TdwgReader& operator=(const TdwgReader&) = delete;
  virtual ~TdwgReader();

  void ReadFile();
  virtual void ReadHeader();
  virtual void ReadObjects();
  virtual void ReadImage();

  TcdDXFConverter& Converter() override { return converter_; }
  TcdDXFEntity* ObjByHandle(std::int32_t Handle) override;
  void SetNextHandle(std::int32_t Handle) override { next_handle_ = Handle; }
  float ArrowSize() const override { return arrow_size_; }

  bool Stopped() const { return converter_.Stopped; }
  // Nonzero when the drawing is in millimetres.
  int Measurement() const { return measurement_; }
  // What the file names but does not hold (it ends early, or its pages are
  // broken): the drawing read is the part before. Empty after a whole read;
  // only the first few are kept.
  const std::vector<DwgNote>& Damage() const { return damage_; }
  // Objects the last pass took decoded from the second thread.
  std::size_t DecodedAhead() const { return decoded_ahead_; }

  std::uint8_t version = 0;
  TdwgProgress OnProgress;
  // Told the type of every object read (the class-map type for classes;
  // the record type for the older versions) and the entity it made.
  std::function<void(int Type, TcdDXFEntity* Entity)> OnObject;
  // When and how far a second thread decodes objects ahead of the pass.
  TdwgAheadPlan aheadPlan;

 protected:
  void DoProgress(int Stage, int Done, int Total) const {
    if (OnProgress) OnProgress(Stage, Done, Total);
  }

  void NoteDamage(std::int64_t Offset, std::string Text) const;
  // The texts' code page by the number the header gives it in the
  // format's table (the same from R11 on).
  void TakeCodePage(int Number);

  TcdDWGConverter& converter_;
  std::span<const std::uint8_t> file_;
  int measurement_ = 0;

 private:
  struct MapEntry {
    std::int32_t handle = 0;
    bool unread = false;
    std::int64_t offset = 0;
    TcdDXFEntity* entity = nullptr;
  };
  // An object reader whose owner is being read, or the entity it gave.
  struct Pending {
    TdwgObject* object = nullptr;
    TcdDXFEntity* entity = nullptr;
  };
  static constexpr TcdDXFEntity* kLeftUnread = nullptr;

  void ReadHeadVars(std::int64_t Offset, std::int64_t Size);
  void ReadClasses(std::int64_t Offset, std::int64_t Size);
  void ReadObjMap(std::int64_t Offset, std::int64_t Size);
  // The bytes [Offset, Offset + Size) cut at the end of the data; empty
  // when Offset lies outside. A cut is noted as damage.
  std::span<const std::uint8_t> Section(std::int64_t Offset, std::int64_t Size) const;
  // Position of the handle, or where it would go; found tells which.
  std::size_t FindHandle(std::int32_t Handle, bool& Found) const;
  int VarCode(int Type) const;
  // Reads the object at map position Index and records the result there;
  // an object it leaves unread keeps its offset.
  TcdDXFEntity* ReadAt(std::size_t Index);
  // Nil for an object that gives no entity; Unread is set when the object
  // was left for the sequential pass.
  TcdDXFEntity* ReadObject(std::int64_t Offset, std::int32_t Handle, std::size_t Index, bool& Unread);
  // The second thread's part of ReadObject: an object of a type it may
  // decode, read whole without damage; else empty.
  TdwgDecoded DecodeAhead(std::size_t Index) const;
  TcdDXFEntity* FinishObject(TdwgObject& Obj, TcdDXFEntity* Owner);
  // An object holding a value no drawing has: an entity among drawn ones
  // is left out and named; one that is part of another entity (a
  // polyline's vertex, an insert's attribute) is left out as well, and
  // marks that entity, which goes once its parts are read. True when the
  // object is left out; table entries and the like keep 0 for the value.
  bool LeaveOutDamaged(const TdwgObject& Obj, TcdDXFEntity* Owner);
  // Whether a part of Whole held damage; the mark is taken.
  bool PartDamaged(TcdDXFEntity* Whole) { return !damaged_wholes_.empty() && damaged_wholes_.erase(Whole) != 0; }
  // Counts one object done; tells the progress when its share changed.
  void StepProgress();
  // Counts an entity of a kind no reader takes into the converter's list.
  void CountUnread(int Type);
  void ReadPart(std::size_t From, std::size_t To, const std::vector<std::int32_t>* List);
  // Entities no owner took; kept until the reader ends, since the handle
  // map or other objects read meanwhile may still point at them.
  void Drop(std::unique_ptr<TcdDXFEntity> Entity);
  void Forget(TcdDXFEntity* Entity);

  mutable std::vector<DwgNote> damage_;
  std::vector<std::uint8_t> unpacked_;  // AC1018: the rebuilt stream
  std::span<const std::uint8_t> data_;  // what offsets point into
  std::vector<int> class_map_;
  // Entity classes of the class map that no reader takes, by their name.
  std::unordered_map<int, std::string> unread_classes_;
  std::vector<MapEntry> map_;
  mutable std::size_t last_found_ = 0;  // FindHandle's last find
  mutable std::array<std::size_t, 16> recent_found_{};  // and its finds by the handle's low bits
  std::vector<std::unique_ptr<TcdDXFEntity>> dropped_;
  std::unique_ptr<TdwgDecodeAhead> ahead_;  // while the objects are read
  std::size_t decoded_ahead_ = 0;
  // Map positions of the layouts and draw-order tables, which a later one
  // of their kind may replace (and free) in the converter.
  std::unordered_map<TcdDXFEntity*, std::size_t> replaceable_;
  Pending pending_;
  // Entities one of whose parts held damage, with that part's type; each is
  // left out when its own reading ends. One that had ended before names
  // the part instead.
  std::unordered_map<TcdDXFEntity*, int> damaged_wholes_;
  std::int32_t next_handle_ = 0;
  int progress_ = 0;
  std::int64_t shown_percent_ = -1;
  int depth_ = 0;
  float arrow_size_ = 0;
  bool skip_layouts_ = false;
  bool read_sections_[3] = {false, false, false};
};

// The reader for the file's version: Tdwg12Reader up to AC1009, else
// TdwgReader; version and progress event set. Throws EdwgError for an
// unsupported version.
std::unique_ptr<TdwgReader> CreateDwgReader(TcdDWGConverter& Converter, std::span<const std::uint8_t> File);

}  // namespace jv::dwg
