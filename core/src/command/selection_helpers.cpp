#include "command/selection_helpers.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/page_lookups.h"

namespace command {
namespace {

template <class Table>
bool has_id(const Table& table, std::string_view id) {
  return std::any_of(table.begin(), table.end(), [&](const auto& r) { return r.id == id; });
}

// Direct appends scan the list; longer runs pay once for a set.
constexpr std::size_t kScanLimit = 4;

}  // namespace

bool known_object(const model::Document& document, std::string_view id) {
  return document.event(id) != nullptr || has_id(document.dynamics, id) || has_id(document.lyrics, id) ||
         has_id(document.texts, id) || has_id(document.chords, id) || has_id(document.slurs, id) ||
         has_id(document.ties, id);
}

std::vector<std::string> descendants(const model::Document& document, std::string_view scope_id) {
  const std::vector<model::StyleScope> scopes = model::style_scope_records(document);
  // Children of each parent in table order, built once so that deep or wide
  // scope trees are walked in linear time.
  std::unordered_map<std::string_view, std::vector<std::string_view>> children;
  for (const auto& s : scopes)
    if (s.parent_id) children[*s.parent_id].push_back(s.id);

  std::vector<std::string> out;
  std::unordered_set<std::string_view> seen;
  std::vector<std::string_view> stack{scope_id};
  while (!stack.empty()) {
    const std::string_view parent = stack.back();
    stack.pop_back();
    auto it = children.find(parent);
    if (it == children.end()) continue;
    for (const std::string_view child : it->second) {
      if (!seen.insert(child).second) continue;
      out.emplace_back(child);
      stack.push_back(child);
    }
  }
  return out;
}

void extend_unique(std::vector<std::string>& list, std::span<const std::string> items) {
  if (items.size() <= kScanLimit) {
    for (const auto& item : items)
      if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    return;
  }
  std::unordered_set<std::string> held(list.begin(), list.end());
  for (const auto& item : items)
    if (held.insert(item).second) list.push_back(item);
}

}  // namespace command
