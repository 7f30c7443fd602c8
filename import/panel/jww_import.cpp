#include "import/panel/jww_import.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "import/panel/jww_records.h"

namespace {

// The copies of the block references: each definition's entries, placed as
// the references place them, on the layer of the outermost reference.
class BlockCopies {
 public:
  BlockCopies(TPanelStore& panel, const TJWWBlockList& blocks) : panel_(panel), blocks_(blocks) {
    const auto& definitions = blocks.Definitions();
    active_.assign(definitions.size(), false);
    // The first definition of a number is the one its references mean.
    for (size_t k = 0; k < definitions.size(); ++k) byNumber_.try_emplace(definitions[k].Number, k);
  }

  void Insert(const CDataBlock& reference, const JwwPlace& outer, const std::string& layer, int depth) {
    jv::CopyBudget& budget = panel_.Copies.Budget;
    if (budget.Cut()) return;
    const auto found = byNumber_.find(reference.Number);
    if (depth == 0) placed_ = found != byNumber_.end() ? found->second : SIZE_MAX;
    // A reference makes nothing itself, but every one met counts: nesting
    // past the limit, or definitions that hold only references, would else
    // be walked one by one without end, billions of them from a small file.
    if (++referencesMet_ > kMaxJwwReferencesMet) {
      budget.Spend();
      Cut();
      return;
    }
    // A number no definition bears, a definition inside itself, nesting
    // no drawing needs or a reference placed by values no drawing has.
    if (found == byNumber_.end() || active_[found->second] || depth >= kMaxJwwBlockNesting ||
        !IsSoundReference(reference)) {
      ++panel_.LeftOut["BLOCK"];
      return;
    }
    const size_t k = found->second;
    const JwwPlace place = outer.Then(reference);
    active_[k] = true;
    for (const TJWWBlockList::Entry& entry : blocks_.EntriesOf(k)) {
      if (!budget.Take(JwwCopyWeight(entry))) {
        Cut();
        break;
      }
      std::visit(
          [&](const auto& record) {
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, CDataBlock>)
              Insert(record, place, layer, depth + 1);
            else
              AddJwwRecord(panel_, record, place, layer);
          },
          entry);
    }
    active_[k] = false;
  }

 private:
  // Names the definition placed in the drawing whose copies were cut, by
  // its name, or by its number where it has none.
  void Cut() {
    if (placed_ >= blocks_.Definitions().size() || !panel_.Copies.Block.empty()) return;
    const CDataList& d = blocks_.Definitions()[placed_];
    panel_.Copies.Block = d.Name.empty() ? std::to_string(d.Number) : d.Name;
  }

  TPanelStore& panel_;
  const TJWWBlockList& blocks_;
  std::unordered_map<uint32_t, size_t> byNumber_;
  std::vector<bool> active_;  // definitions on the way in from the outermost reference
  size_t placed_ = SIZE_MAX;  // the definition the outermost reference places
  long referencesMet_ = 0;
};

// The main list's records where they stand, each kind in file order.
template <class Record>
void AddAll(TPanelStore& panel, const std::vector<Record>& records) {
  const JwwPlace asItStands;
  // The names of the layers a group has, made once rather than per record.
  std::array<std::string, 16> names;
  for (size_t k = 0; k < names.size(); ++k) names[k] = std::to_string(k);
  std::string other;
  for (const Record& r : records) {
    const std::string& layer = r.Layer < names.size() ? names[r.Layer] : (other = JwwLayerOf(r));
    AddJwwRecord(panel, r, asItStands, layer);
  }
}

}  // namespace

JwwImported ImportJww(TPanelStore& panel, const TJwwDrawing& d) {
  panel.JwwPaperSize = d.JWWHd.PaperSize;
  AddAll(panel, d.JWWSen);
  AddAll(panel, d.JWWEnko);
  AddAll(panel, d.JWWTen);
  AddAll(panel, d.JWWMoji);
  AddAll(panel, d.JWWSolid);
  AddAll(panel, d.JWWSunpou);
  panel.Copies.Restart();
  BlockCopies copies(panel, d.JWWBlockList);
  for (const CDataBlock& reference : d.JWWBlock) copies.Insert(reference, JwwPlace{}, JwwLayerOf(reference), 0);
  return {panel.Copies.Budget.Cut()};
}
