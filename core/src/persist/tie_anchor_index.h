#pragma once
// The tie check snapshot's index of the events its ties and slurs anchor on:
// for each anchor identity the relations that name it and, once taken from an
// events table, the position of its first event there. After an edit the
// relations around the touched events are found without walking the ties,
// and their events without walking the events table.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "model/events_table.h"
#include "persist/packed_relations.h"
#include "persist/tie_rules.h"

namespace persist::ties_detail {

class TieAnchorIndex {
 public:
  // Views into both copies: they must outlive the index.
  TieAnchorIndex(const PackedRelations& ties, const PackedRelations& slurs);

  // Ties and slurs (positions in their lists, ascending, each once) that
  // anchor on any of the identities.
  struct Touching {
    std::vector<std::size_t> ties, slurs;
  };
  Touching touching(std::span<const std::string> ids) const;

  // Whether some tie (not only a slur) anchors on the identity.
  bool tie_anchored(std::string_view id) const {
    const auto it = slot_of_.find(id);
    return it != slot_of_.end() && tie_anchor_[it->second];
  }
  std::size_t anchor_count() const { return ids_.size(); }
  std::string_view anchor(std::size_t slot) const { return ids_[slot]; }
  bool is_tie_anchor(std::size_t slot) const { return tie_anchor_[slot]; }

  // Takes every anchor's first position in the table (one walk).
  void take_hints(std::span<const model::SharedEvent> table);
  bool has_hints() const { return !hint_.empty() || ids_.empty(); }
  void drop_hints() { hint_.clear(), repeated_.clear(); }

  // The first event named `id` in the table. `near` bounds how far, at most,
  // the event can have moved since the hints were taken when it is the only
  // one of its name; the search then looks that far around its hint. When it
  // may not be alone, or is not found there, the table is walked.
  const model::Event* find(std::span<const model::SharedEvent> table, std::string_view id, std::size_t near,
                           bool may_be_repeated) const;

 private:
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  absl::flat_hash_map<std::string_view, std::uint32_t, ViewHash> slot_of_;
  std::vector<std::string_view> ids_;    // by slot
  std::vector<std::uint32_t> first_ref_;  // by slot, plus one past the end
  std::vector<std::uint32_t> refs_;       // tie positions, then slur positions offset by the tie count
  std::size_t tie_count_ = 0;
  std::vector<bool> tie_anchor_;  // by slot
  std::vector<std::size_t> hint_;  // by slot; kNowhere when absent from the table
  std::vector<bool> repeated_;     // by slot: more than one event of that name
};

}  // namespace persist::ties_detail
