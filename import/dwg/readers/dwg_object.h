#pragma once
// The readers of single DWG objects (R13-R2004). The file reader makes one
// reader object per DWG object, hands it a bit stream over exactly that
// object's bytes, and afterwards lets it resolve its references, find its
// owner and give up its model entity.
//
// The file reader's part, per object: NewObject (dwg_class_table.h) after
// the type; the entity's handle and the reader's handle and version set;
// ReadObjectFields over a TdwgBits that ends with the object's bytes; then
// References, GetOwner and the owned run (firstOwned, lastOwned, ownedList).
// A hatch may swap its entity for a curve polygon while its fields are read.
//
// Every count read from the data is checked against the bits that remain
// in the object before anything is allocated; a count that cannot fit
// fails the stream, and a failed stream means the object is dropped whole.

#include <cstdint>
#include <memory>
#include <vector>

#include "import/dwg/model/entity.h"
#include "import/dwg/readers/dwg_bits.h"

namespace jv::dwg {

class TcdDXFConverter;

// Version indexes the object readers test: below kDwgR2000 is R13-R14.
inline constexpr std::uint8_t kDwgR14 = 5;
inline constexpr std::uint8_t kDwgR2004 = 7;

// What an object reader needs of the file reader that drives it.
class TdwgObjectSource {
 public:
  virtual TcdDXFConverter& Converter() = 0;
  // The model entity made from the object with that handle, which is read
  // first when it is still unread; nil for a handle not in the file.
  virtual TcdDXFEntity* ObjByHandle(std::int32_t Handle) = 0;
  // The object the running pass reads next (the entity chain's next link).
  virtual void SetNextHandle(std::int32_t Handle) = 0;
  // DIMSCALE times DIMASZ of the header variables.
  virtual float ArrowSize() const = 0;

 protected:
  ~TdwgObjectSource() = default;
};

// ObjByHandle with a class test: nil when the object is not a T.
template <class T> T* ObjByHandle(TdwgObjectSource& Source, std::int32_t Handle) {
  return Handle == 0 ? nullptr : As<T>(Source.ObjByHandle(Handle));
}

// Fails Bits unless Count items of at least MinBits each fit in what
// remains; a negative count counts as none.
bool FitsInObject(TdwgBits& Bits, std::int64_t Count, std::uint64_t MinBits);
// Fails Bits for good: the object being read is dropped.
void DropObject(TdwgBits& Bits);

class TdwgObject {
 public:
  explicit TdwgObject(std::unique_ptr<TcdDXFEntity> Entity) : entity(std::move(Entity)) {}
  TdwgObject(const TdwgObject&) = delete;
  TdwgObject& operator=(const TdwgObject&) = delete;
  virtual ~TdwgObject() = default;

  // The container that is to take the entity; nil when none takes it.
  virtual TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) = 0;
  virtual void ReadData(TdwgBits& Bits) = 0;
  virtual void References(TdwgObjectSource& Reader) {}
  // One application's block of extended data between two bit positions.
  virtual void ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) {}

  bool R2000() const { return version >= kDwgR2000; }
  bool R2004() const { return version >= kDwgR2004; }
  std::int32_t ReadH(TdwgBits& Bits) { return Bits.ReadH(handle); }
  std::int32_t ReadH(TdwgBits& Bits, int& Code) { return Bits.ReadH(handle, Code); }
  // Reactors and the extension dictionary: up to a handle of code 3, or
  // exactly Count handles for R2004.
  void SkipHandles(TdwgBits& Bits, std::int32_t Count);
  // Reads handles until one has the code; false when the object ended
  // first.
  bool SkipHandlesUntil(TdwgBits& Bits, int Code);
  void ReadOwnedHandles(TdwgBits& Bits);

  std::unique_ptr<TcdDXFEntity> entity;
  std::int32_t handle = 0;
  std::int32_t ownedCount = 0;
  std::int32_t firstOwned = 0;
  std::int32_t lastOwned = 0;
  std::vector<std::int32_t> ownedList;
  std::uint8_t version = 0;
  int type = 0;  // the type the reader was made for
  // The bit where the handles start (0 when unknown): R2000 and later
  // give it for every object, R13 and R14 for entities.
  std::uint64_t handlesAt = 0;
  // A field held a double no drawing has, read as 0 (TdwgBits): the
  // object is damaged.
  bool damagedValue = false;
};

// Common data of every graphical entity.
class TdwgEntity : public TdwgObject {
 public:
  static constexpr std::int32_t kNoColor = 0x7FFFFFFF;

  using TdwgObject::TdwgObject;
  TcdDXFEntity* GetOwner(TdwgObjectSource& Reader) override;
  void ReadData(TdwgBits& Bits) override;
  void References(TdwgObjectSource& Reader) override;
  virtual void ReadEntData(TdwgBits& Bits) {}

  std::uint8_t entityMode = 0;
  std::uint8_t lineWeight = 0;
  bool noLineTypeHandle = false;
  std::int32_t color = 0;
  std::int32_t ownerHandle = 0;
  std::int32_t layerHandle = 0;
  std::int32_t lineTypeHandle = 0;
  std::int32_t nextHandle = 0;

 protected:
  template <class T> T& E() const { return static_cast<T&>(*entity); }
};

// Line weight in hundredths of a millimetre of a line-weight index.
int DwgLineWeight(int Index);

// Reads what follows an object's type: the R2000 size, its own handle, the
// extended data and the object's fields. False when the object ran past
// its bytes (or a count could not fit), so that it is to be dropped; a
// double no drawing has sets the object's damagedValue.
bool ReadObjectFields(TdwgObject& Object, TdwgBits& Bits);

// Whether Group holds drawn entities: the ENTITIES section or a block.
bool HoldsDrawnEntities(const TcdDXFConverter& Converter, TcdDXFEntity* Group);
// Takes Entity out of the children of Group (a section or block) and hands
// it back; nil when it is not among them. Searched from the last child: an
// entity is taken out right after its parts were read, when it is mostly
// the last.
std::unique_ptr<TcdDXFEntity> TakeOutOfGroup(TcdDXFEntity* Group, TcdDXFEntity* Entity);

// Extended data: steps over the value of a group code; an unknown code has
// no value.
void SkipXDataValue(TdwgBits& Bits, int Code);
// An 8-byte handle of extended data, most significant byte first.
std::int32_t ReadXDataHandle(TdwgBits& Bits);

inline constexpr double kRadToDeg = 57.29577951308232;

}  // namespace jv::dwg
