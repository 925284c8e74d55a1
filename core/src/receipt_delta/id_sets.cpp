#include "receipt_delta/id_sets.h"

#include <utility>

namespace receipt_delta {

namespace {

json::Value to_array(const IdSet& ids) {
  json::Array out;
  out.reserve(ids.size());
  for (const auto& id : ids) out.emplace_back(id);
  return json::Value(std::move(out));
}

}  // namespace

Lists finish(IdSets sets, std::string_view document_id) {
  // A record that left one table and arrived in another under its id.
  for (auto it = sets.created.begin(); it != sets.created.end();) {
    auto gone = sets.deleted.find(*it);
    if (gone == sets.deleted.end()) {
      ++it;
      continue;
    }
    sets.deleted.erase(gone);
    add(sets.changed, *it);
    it = sets.created.erase(it);
  }
  // Created or deleted says more than changed.
  for (auto it = sets.changed.begin(); it != sets.changed.end();) {
    if (sets.created.contains(*it) || sets.deleted.contains(*it)) it = sets.changed.erase(it);
    else ++it;
  }
  const std::size_t total = sets.created.size() + sets.deleted.size() + sets.changed.size();
  if (total == 0 || total > kMaxIds) {
    sets.created.clear();
    sets.deleted.clear();
    sets.changed.clear();
    sets.changed.emplace(document_id);
  }
  return Lists{{{"created_ids", to_array(sets.created)},
                {"deleted_ids", to_array(sets.deleted)},
                {"changed_ids", to_array(sets.changed)}}};
}

}  // namespace receipt_delta
