#pragma once
// Deep copy of a large record sequence, the copying spread over the pool.

#include <cstddef>
#include <ranges>
#include <type_traits>
#include <vector>

#include "engraving/par_fanout.h"

namespace engraving {

// Item i of the result is a copy of item i of `items`, in order, whatever the
// number of participants. Copied on the caller for fewer than two participants
// or on a pool worker; a fault while copying reaches the caller and the copy
// is dropped.
template <FanoutDocument Document, std::ranges::random_access_range Items>
  requires std::ranges::sized_range<const Items>
auto par_clone(const Document& document, const Items& items) {
  using Record = std::ranges::range_value_t<Items>;
  auto copy = [](const Record& record) { return Record(record); };
  const std::size_t workers = par_workers(document, std::ranges::size(items));
  if (workers < 2 || par_pool::in_worker()) return std::vector<Record>(std::ranges::begin(items), std::ranges::end(items));
  const auto context = JobContext<Document>::capture(document);
  return fanout_detail::map_parallel(items, workers, copy,
                                     [&](auto& pull) { return fanout_detail::context_job(context, pull); });
}

}  // namespace engraving
