// Reader classes of the DXF object kinds that live in files of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {

// An object kind: its reader class and its model class (nil when the
// object gives no model entity).
struct TdxfRow {
  std::unique_ptr<TdxfEntity> (*Reader)();
  TcdDXFEntityClass Model;
};
// Looked up by the value line itself, without a copy.
struct TdxfNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
};
using TdxfRows = std::unordered_map<std::string, TdxfRow, TdxfNameHash, std::equal_to<>>;
template <class T> std::unique_ptr<TdxfEntity> MakeDxfReader() { return std::make_unique<T>(); }

// The row of an object name; nil for a name no class reads.
const TdxfRow* FindDxfRow(std::string_view Name);
// The drawn entities' kinds.
void AddEntityRows(TdxfRows& Rows);
// HATCH: the boundary paths, pattern lines and fill of a hatch.
std::unique_ptr<TdxfEntity> NewHatchReader();
// SECTION and TABLE.
std::unique_ptr<TdxfEntity> NewTableReader();
// The terminators SEQEND, ENDSEC, ENDTAB, ENDBLK and EOF.
std::unique_ptr<TdxfEntity> NewSeqendReader();

// Group values without the blanks around them, and upper-cased (ASCII).
std::string DxfTrimmed(std::string_view S);
std::string DxfUpper(std::string S);

}  // namespace jv::dwg
