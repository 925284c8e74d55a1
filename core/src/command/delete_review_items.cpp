#include "command/delete_review_items.h"

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "model/fx_hasher.h"

namespace command {

namespace {

const std::string* text_field(const model::ProofreadingItem& item, std::string_view name) {
  auto it = item.details.find(std::string(name));
  return it != item.details.end() && it->second.is_string() ? &it->second.as_string() : nullptr;
}

const std::string* text_member(const json::Value& v, std::string_view name) {
  const json::Value* m = v.get(name);
  return m != nullptr && m->is_string() ? &m->as_string() : nullptr;
}

// The removals' object ids by what they may explain, looked up in constant
// time so that long lists on both sides stay linear.
struct Removed {
  model::FxHashSet<std::string> deleted_time_scoped_assignments;
  model::FxHashSet<std::string> layout_overrides;
  model::FxHashSet<std::string> cues;
  model::FxHashSet<std::string> spans;

  explicit Removed(std::span<const json::Value> removals) {
    for (const json::Value& r : removals) {
      const std::string* id = text_member(r, "object_id");
      const std::string* entity = text_member(r, "entity_kind");
      if (id == nullptr || entity == nullptr) continue;
      const std::string* kind = text_member(r, "kind");
      if (*entity == "time_scoped_assignment" && kind != nullptr && *kind == "delete")
        deleted_time_scoped_assignments.insert(*id);
      else if (*entity == "layout_override") layout_overrides.insert(*id);
      else if (*entity == "cue") cues.insert(*id);
      else if (*entity == "span") spans.insert(*id);
    }
  }

  bool explains_going(const model::ProofreadingItem& item) const {
    if (item.code != "instrument_change_too_fast") return false;
    auto it = item.details.find("object_ids");
    if (it == item.details.end() || !it->second.is_array()) return false;
    for (const json::Value& id : it->second.as_array())
      if (id.is_string() && deleted_time_scoped_assignments.contains(id.as_string())) return true;
    return false;
  }

  bool explains_arrival(const model::ProofreadingItem& item) const {
    auto named = [&](std::string_view field, const model::FxHashSet<std::string>& ids) {
      const std::string* id = text_field(item, field);
      return id != nullptr && ids.contains(*id);
    };
    if (item.code == "orphan_pin") return named("override_id", layout_overrides);
    if (item.code == "orphan_cue") return named("cue_id", cues) && text_field(item, "cue_source_id") == nullptr;
    if (item.code == "orphan_span") return named("span_id", spans);
    return false;
  }
};

Fail refuse(std::string_view reason) {
  return fail("unsupported_command", fmt::format("Ask delete preview refuses a review-item change: {}", reason));
}

}  // namespace

std::optional<std::string> DeleteReviewItems::pin_of(const model::ProofreadingItem& item) {
  if (item.code != "orphan_pin") return std::nullopt;
  const std::string* id = text_field(item, "override_id");
  return id != nullptr ? std::optional<std::string>(*id) : std::nullopt;
}

std::expected<void, Fail> DeleteReviewItems::operator()(std::span<const model::ProofreadingItem> before,
                                                        std::span<const model::ProofreadingItem> after,
                                                        std::span<const json::Value> reviewed_removals) const {
  const Removed removed(reviewed_removals);
  std::size_t j = 0;
  std::vector<std::string> removed_pins;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const model::ProofreadingItem& item = before[i];
    if (j < after.size() && after[j] == item) {
      ++j;
      continue;
    }
    if (removed.explains_going(item)) continue;
    if (auto pin = pin_of(item)) {
      removed_pins.push_back(std::move(*pin));
      continue;
    }
    return std::unexpected(refuse(fmt::format("existing item {} ({}) was edited or removed", i, item.code)));
  }

  model::FxHashSet<std::string> raised_pins;
  for (std::size_t k = j; k < after.size(); ++k) {
    const model::ProofreadingItem& item = after[k];
    if (!removed.explains_arrival(item))
      return std::unexpected(refuse(fmt::format("an appended {} names no reviewed removal", item.code)));
    if (auto pin = pin_of(item)) raised_pins.insert(std::move(*pin));
  }
  for (const std::string& pin : removed_pins)
    if (!raised_pins.contains(pin))
      return std::unexpected(refuse(fmt::format("the review item of pin {} was removed without being raised again", pin)));
  return {};
}

}  // namespace command
