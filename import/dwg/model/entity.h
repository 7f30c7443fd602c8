// The root of the CAD model's class tree: every object of an in-memory
// drawing is a TcdDXFEntity. Containers own their children through
// std::unique_ptr; layers, blocks, styles and converters are referred to by
// plain pointers and never freed through the referring object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/memory/object_blocks.h"
#include "import/dwg/model/cad_colors.h"
#include "import/dwg/model/geometry.h"

namespace jv::dwg {

class TcdDXFConverter;
class TcdDXFEntity;
class TcdDXFLayer;
class TcdDXFLineType;

// Callbacks are a code pointer with a data pointer, as the walk hands them.
using TcdCADEntityProc = void (*)(void* Data, TcdDXFEntity* Entity);
using TcdCADPointProc = void (*)(void* Data, const TFPoint& Point);
struct TcdDrawEvent {
  void (*Code)(void* Data, TcdDXFEntity* Sender) = nullptr;
  void* Data = nullptr;
  explicit operator bool() const { return Code != nullptr; }
};

// Each class names itself; EntName of objects not read from DXF text is
// made from this name.
#define JV_CAD_CLASS(Name) \
 public:                   \
  const char* ClassName() const override { return #Name; }

class TcdDXFEntity {
 public:
  TcdDXFEntity() = default;
  TcdDXFEntity(const TcdDXFEntity&) = delete;
  TcdDXFEntity& operator=(const TcdDXFEntity&) = delete;
  virtual ~TcdDXFEntity() = default;
  virtual const char* ClassName() const { return "TcdDXFEntity"; }

  // A read file gives hundreds of thousands of objects that go together:
  // they are cut from large blocks, which fault in fewer pages.
  static void* operator new(std::size_t Bytes) { return AllocateBlockObject(Bytes); }
  static void operator delete(void* Object, std::size_t Bytes) noexcept { FreeBlockObject(Object, Bytes); }

  virtual TFRect GetBox();
  virtual int32_t GetColor() const { return clNone; }
  virtual bool GetComplex() const { return false; }
  virtual TcdDXFConverter* GetConverter() const { return nullptr; }
  virtual int GetCount() const { return 0; }
  virtual TcdDXFEntity* GetEntity(int Index) const { return nullptr; }
  virtual int32_t GetHandle() const { return -1; }
  virtual TcdDXFLayer* GetLayer() const { return nullptr; }
  virtual double GetLineTypeScale() const { return 1.0; }
  virtual TcdDrawEvent GetOnDraw() const { return {}; }
  virtual int32_t GetPaperSpace() const { return 0; }
  virtual const char* GetSrcEnd() const { return nullptr; }
  virtual const char* GetSrcStart() const { return nullptr; }
  // False on a frozen or switched-off layer, else the own visibility.
  virtual bool GetVisible() const;
  virtual bool GetVisibility() const { return true; }
  virtual void Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data);
  virtual bool IsInvoke(TcdDXFConverter* Converter);
  virtual void Loaded(TcdDXFConverter* Converter) {}
  virtual void SetHandle(int32_t Value) {}
  virtual void SetLayer(TcdDXFLayer* Value) {}
  virtual void SetLineTypeScale(double Value) {}
  virtual void SetOnDraw(TcdDrawEvent Value) {}
  virtual void SetPaperSpace(int32_t Value) {}
  virtual void SetSrcEnd(const char* Value) {}
  virtual void SetSrcStart(const char* Value) {}
  virtual void SetVisible(bool Value) {}
  virtual void SetVisibility(bool Value) {}
  virtual void AssignEntity(TcdDXFEntity* Source) {}
  // A container takes the child (moving it out of Child) only when it keeps
  // it; on false the caller still owns the child.
  virtual bool AddEntity(std::unique_ptr<TcdDXFEntity>& Child) { return false; }
  virtual void Draw() {}
  virtual std::string EntName() const;
  // Hands the box corners to Proc; false means only box corners were given.
  virtual bool GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data);
  virtual double GetThickness() const { return 0.0; }
  virtual void SetColor(int32_t Value) {}
  virtual void SetLType(TcdDXFLineType* Value) {}
  virtual void SetLWeight(int Value) {}
};

// The readers create objects through a class reference.
using TcdDXFEntityClass = std::unique_ptr<TcdDXFEntity> (*)();
template <class T> std::unique_ptr<TcdDXFEntity> CreateEntity() { return std::make_unique<T>(); }

// The class test of the model: Source is of class T or a descendant. The
// answer depends on the object's class alone, so the last classes met are
// kept: the tests of a long walk skip dynamic_cast's name comparisons.
template <class T> T* As(TcdDXFEntity* e) {
  if (!e) return nullptr;
  struct Known {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  thread_local std::array<Known, 8> known;
  thread_local unsigned next = 0;
  const std::type_info* type = &typeid(*e);
  for (const Known& k : known)
    if (k.type == type) return k.is ? static_cast<T*>(e) : nullptr;
  T* result = dynamic_cast<T*>(e);
  known[next++ % known.size()] = {type, result != nullptr};
  return result;
}
// The exact-class test: Source is of class T itself.
template <class T> bool IsExactly(const TcdDXFEntity* e) { return e && typeid(*e) == typeid(T); }

class TcdDXFObjectEntity : public TcdDXFEntity {
  JV_CAD_CLASS(TcdDXFObjectEntity)
 public:
  TcdDXFConverter* GetConverter() const override { return Converter; }
  int32_t GetHandle() const override { return Handle; }
  void SetHandle(int32_t Value) override { Handle = Value; }
  TcdDXFLayer* GetLayer() const override { return Layer; }
  void SetLayer(TcdDXFLayer* Value) override { Layer = Value; }
  TcdDrawEvent GetOnDraw() const override { return OnDraw; }
  void SetOnDraw(TcdDrawEvent Value) override { OnDraw = Value; }
  int32_t GetPaperSpace() const override { return PaperSpace; }
  void SetPaperSpace(int32_t Value) override { PaperSpace = Value; }
  const char* GetSrcEnd() const override { return SrcEnd; }
  void SetSrcEnd(const char* Value) override { SrcEnd = Value; }
  const char* GetSrcStart() const override { return SrcStart; }
  void SetSrcStart(const char* Value) override { SrcStart = Value; }
  bool GetVisibility() const override { return Visibility != 0; }
  void SetVisibility(bool Value) override { Visibility = Value ? 1 : 0; }
  void AssignEntity(TcdDXFEntity* Source) override;
  void Draw() override;

  // Pointers first and the small fields last: a derived class's first
  // fields fill the space behind them (every entity is 16 bytes smaller).
  TcdDXFConverter* Converter = nullptr;
  TcdDXFLayer* Layer = nullptr;
  TcdDrawEvent OnDraw;
  const char* SrcEnd = nullptr;  // the object's text in the DXF source
  const char* SrcStart = nullptr;
  int32_t Handle = -1;
  int32_t PaperSpace = 0;
  uint8_t Visibility = 1;
};

// Marks the end of a vertex or attribute run; no container keeps one.
class TcdDXFSeqend : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFSeqend)
};

// The engine reads and writes only the colour of a pen.
struct TcdPen {
  int32_t Color = clByLayer;
};

class TcdDXFPenEntity : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFPenEntity)
 public:
  int32_t GetColor() const override { return Pen.Color; }
  void SetColor(int32_t Value) override { Pen.Color = Value; }
  double GetLineTypeScale() const override { return LineTypeScale; }
  void SetLineTypeScale(double Value) override { LineTypeScale = static_cast<float>(Value); }
  void AssignEntity(TcdDXFEntity* Source) override;

  TcdPen Pen;
  float LineTypeScale = 0;
};

// An object placed at one point.
class TcdDXFCustomVertex : public TcdDXFObjectEntity {
  JV_CAD_CLASS(TcdDXFCustomVertex)
 public:
  TFRect GetBox() override;
  void AssignEntity(TcdDXFEntity* Source) override;

  TFPoint Point;
};

// A polyline vertex: no handle, no layer, no converter.
class TcdDXFVertex : public TcdDXFEntity {
  JV_CAD_CLASS(TcdDXFVertex)
 public:
  static constexpr uint8_t kSplineFrameControl = 16;
  static constexpr uint8_t kPolyFaceRecord = 128;

  TFRect GetBox() override;
  void AssignEntity(TcdDXFEntity* Source) override;
  int32_t GetPolyFaceIndex1() const { return PolyFaceIndex(0); }
  int32_t GetPolyFaceIndex2() const { return PolyFaceIndex(1); }
  int32_t GetPolyFaceIndex3() const { return PolyFaceIndex(2); }
  int32_t GetPolyFaceIndex4() const { return PolyFaceIndex(3); }
  void SetPolyFaceIndex1(int32_t V) { NewPolyFaceIndexes()[0] = V; }
  void SetPolyFaceIndex2(int32_t V) { NewPolyFaceIndexes()[1] = V; }
  void SetPolyFaceIndex3(int32_t V) { NewPolyFaceIndexes()[2] = V; }
  void SetPolyFaceIndex4(int32_t V) { NewPolyFaceIndexes()[3] = V; }
  // The face indexes, made zero-filled on first use.
  std::array<int32_t, 4>& NewPolyFaceIndexes();

  TFPoint Point;
  std::unique_ptr<std::array<int32_t, 4>> PolyFaceIndexes;
  double Bulge = 0;
  float EndWidth = 0;
  uint8_t Flags = 0;
  float StartWidth = 0;

 private:
  int32_t PolyFaceIndex(int i) const { return PolyFaceIndexes ? (*PolyFaceIndexes)[i] : 0; }
};

}  // namespace jv::dwg
