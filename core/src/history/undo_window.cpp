#include "history/undo_window.h"

#include <iterator>
#include <limits>

#include "history/budget.h"

namespace history {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

UndoWindowTrim bound_stack(std::vector<model::HistoryEntry>& stack, std::vector<model::HistoryEntry>* evicted,
                           bool exact_when_kept) {
  const std::size_t n = stack.size();
  if (!exact_when_kept && n <= kWindowEntryCap) {
    std::vector<const Snapshot*> sources;
    sources.reserve(n);
    for (const auto& entry : stack) sources.push_back(&entry.snapshot);
    if (const std::uint64_t bound = count_resident(sources, false); bound <= kWindowByteBudget)
      return UndoWindowTrim{0, 0, n, bound};
  }
  // Counted incrementally: dropping the oldest entry subtracts only what no
  // kept entry still shares, the same as measuring the rest again.
  DistinctBytes kept;
  for (const auto& entry : stack) kept.add(entry.snapshot);
  const std::uint64_t before = kept.total();
  std::size_t drop = 0;
  for (; drop + kWindowEntryCap < n; ++drop) kept.remove(stack[drop].snapshot);
  while (kept.total() > kWindowByteBudget && n - drop > kWindowFloor) kept.remove(stack[drop++].snapshot);
  if (drop > 0) {
    if (evicted)
      evicted->insert(evicted->end(), std::make_move_iterator(stack.begin()),
                      std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(drop)));
    stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(drop));
  }
  const std::uint64_t after = kept.total();
  return UndoWindowTrim{drop, before > after ? before - after : 0, stack.size(), after};
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> window_mark(const model::Document& document,
                                                                   std::string_view key) {
  auto it = document.receipts.find(std::string(key));
  if (it == document.receipts.end()) return std::nullopt;
  const json::Value& evicted = it->second.result.member("evicted");
  if (evicted.kind() != json::Kind::Unsigned || evicted.as_unsigned() == 0) return std::nullopt;
  const json::Value& bytes = it->second.result.member("bytes_evicted");
  return std::pair{evicted.as_unsigned(), bytes.kind() == json::Kind::Unsigned ? bytes.as_unsigned() : 0};
}

std::optional<json::Value> record_window_mark(model::Document& document, const UndoWindowTrim& trim,
                                              std::string_view stack) {
  if (trim.evicted == 0) return std::nullopt;
  const std::string_view key = stack == "redo" ? kRedoWindowKey : kUndoWindowKey;
  std::uint64_t evicted = trim.evicted, bytes = trim.evicted_bytes;
  if (auto previous = window_mark(document, key)) {
    evicted = saturating_add(previous->first, trim.evicted);
    bytes = saturating_add(previous->second, trim.evicted_bytes);
  }
  json::Value mark(json::Object{
      {"kind", json::Value("undo_window")},
      {"stack", json::Value(stack)},
      {"cap", json::Value(static_cast<std::uint64_t>(kWindowEntryCap))},
      {"byte_budget", json::Value(kWindowByteBudget)},
      {"evicted", json::Value(evicted)},
      {"bytes_evicted", json::Value(bytes)},
  });
  document.receipts.insert_or_assign(std::string(key), model::Receipt::make({}, model::ReceiptResult(std::move(mark))));
  return json::Value(json::Object{
      {"kind", json::Value("undo_window")},
      {"stack", json::Value(stack)},
      {"cap", json::Value(static_cast<std::uint64_t>(kWindowEntryCap))},
      {"byte_budget", json::Value(kWindowByteBudget)},
      {"retained", json::Value(trim.retained)},
      {"retained_bytes", json::Value(trim.retained_bytes)},
      {"evicted", json::Value(trim.evicted)},
      {"evicted_bytes", json::Value(trim.evicted_bytes)},
      {"evicted_total", json::Value(evicted)},
  });
}

}  // namespace history
