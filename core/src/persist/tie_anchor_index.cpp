#include "persist/tie_anchor_index.h"

#include <algorithm>

namespace persist::ties_detail {

TieAnchorIndex::TieAnchorIndex(const PackedRelations& ties, const PackedRelations& slurs) {
  const auto tie_anchors = ties.anchors();
  const auto slur_anchors = slurs.anchors();
  tie_count_ = tie_anchors.size();
  std::vector<std::uint32_t> slot_of_end;  // per anchor end, in relation order
  slot_of_end.reserve(2 * (tie_anchors.size() + slur_anchors.size()));
  slot_of_.reserve(2 * (tie_anchors.size() + slur_anchors.size()));
  const auto slot = [&](std::string_view id) {
    const auto [it, fresh] = slot_of_.try_emplace(id, static_cast<std::uint32_t>(ids_.size()));
    if (fresh) ids_.push_back(id);
    slot_of_end.push_back(it->second);
  };
  for (const auto& list : {&tie_anchors, &slur_anchors})
    for (const auto& [from, to] : *list) slot(from), slot(to);

  // Counting sort of the relations by slot; a relation anchored twice on one
  // event is listed twice, and `touching` drops the repeat.
  tie_anchor_.assign(ids_.size(), false);
  for (std::size_t end = 0; end < 2 * tie_count_; ++end) tie_anchor_[slot_of_end[end]] = true;
  first_ref_.assign(ids_.size() + 1, 0);
  for (const std::uint32_t s : slot_of_end) ++first_ref_[s + 1];
  for (std::size_t s = 0; s < ids_.size(); ++s) first_ref_[s + 1] += first_ref_[s];
  refs_.resize(slot_of_end.size());
  std::vector<std::uint32_t> fill(first_ref_.begin(), first_ref_.end() - 1);
  for (std::size_t end = 0; end < slot_of_end.size(); ++end)
    refs_[fill[slot_of_end[end]]++] = static_cast<std::uint32_t>(end / 2);
}

TieAnchorIndex::Touching TieAnchorIndex::touching(std::span<const std::string> ids) const {
  Touching out;
  for (const auto& id : ids) {
    const auto it = slot_of_.find(std::string_view(id));
    if (it == slot_of_.end()) continue;
    for (std::uint32_t r = first_ref_[it->second]; r < first_ref_[it->second + 1]; ++r) {
      if (refs_[r] < tie_count_) out.ties.push_back(refs_[r]);
      else out.slurs.push_back(refs_[r] - tie_count_);
    }
  }
  for (auto* list : {&out.ties, &out.slurs}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  return out;
}

void TieAnchorIndex::take_hints(std::span<const model::SharedEvent> table) {
  hint_.assign(ids_.size(), kNowhere);
  repeated_.assign(ids_.size(), false);
  for (std::size_t at = 0; at < table.size(); ++at) {
    const auto it = slot_of_.find(std::string_view(table[at]->id));
    if (it == slot_of_.end()) continue;
    if (hint_[it->second] == kNowhere) hint_[it->second] = at;
    else repeated_[it->second] = true;
  }
}

const model::Event* TieAnchorIndex::find(std::span<const model::SharedEvent> table, std::string_view id,
                                         std::size_t near, bool may_be_repeated) const {
  const auto it = slot_of_.find(id);
  if (it != slot_of_.end() && has_hints() && !may_be_repeated && !repeated_[it->second] &&
      hint_[it->second] != kNowhere) {
    const std::size_t hint = hint_[it->second];
    // Outward from the hint; the event, alone of its name, is within `near`.
    for (std::size_t d = 0; d <= near; ++d) {
      if (d <= hint && hint - d < table.size() && table[hint - d]->id == id) return &*table[hint - d];
      if (d > 0 && hint + d < table.size() && table[hint + d]->id == id) return &*table[hint + d];
      if (d > hint && hint + d >= table.size()) break;
    }
  }
  for (const auto& e : table)
    if (e->id == id) return &*e;
  return nullptr;
}

}  // namespace persist::ties_detail
