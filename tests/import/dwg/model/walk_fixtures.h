// Small drawings for the converter, walk and insert tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg::testing_fixtures {

inline std::unique_ptr<TcdDXFLine> Line(double x1, double y1, double x2, double y2) {
  auto l = std::make_unique<TcdDXFLine>();
  l->Point1 = {x1, y1, 0};
  l->Point2 = {x2, y2, 0};
  return l;
}

// Hands Child to Owner and returns it; the test fails loudly on refusal.
template <class T> T* Put(TcdDXFEntity* Owner, std::unique_ptr<T> Child) {
  T* raw = Child.get();
  std::unique_ptr<TcdDXFEntity> e = std::move(Child);
  if (!Owner->AddEntity(e)) throw std::logic_error("child refused");
  return raw;
}

inline TcdDXFBlock* NewBlock(TcdDXFConverter& Conv, const std::string& Name) {
  auto b = std::make_unique<TcdDXFBlock>();
  b->Name = Name;
  return Put(Conv.Sections[csBlocks], std::move(b));
}

inline std::unique_ptr<TcdDXFInsert> InsertOf(TcdDXFBlock* Block) {
  auto i = std::make_unique<TcdDXFInsert>();
  i->Block = Block;
  return i;
}

// What the walk handed over, with the record as it was at that moment.
struct Visit {
  TcdDXFEntity* entity;
  TcdCADIterate params;
};
struct Walk {
  TcdDXFConverter* conv = nullptr;
  std::vector<Visit> visits;
  static void Proc(void* data, TcdDXFEntity* e) {
    auto* w = static_cast<Walk*>(data);
    w->visits.push_back({e, w->conv->Params ? *w->conv->Params : TcdCADIterate{}});
  }
  int CountOf(const TcdDXFEntity* e) const {
    int n = 0;
    for (const Visit& v : visits) n += v.entity == e;
    return n;
  }
};

inline Walk RunWalk(TcdDXFConverter& Conv, TcdCADIterate& P) {
  Walk w;
  w.conv = &Conv;
  Conv.Iterate(Walk::Proc, &w, P);
  return w;
}

}  // namespace jv::dwg::testing_fixtures
