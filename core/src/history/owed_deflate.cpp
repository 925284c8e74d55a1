#include "history/owed_deflate.h"

#include <optional>
#include <utility>

#include "history/snapshot.h"

namespace history {

namespace {

// Trivially destructible, so it stays readable while the cell goes away.
thread_local bool OWED_TORN_DOWN = false;

struct OwedCell {
  std::optional<OwedDeflate> value;
  ~OwedCell() { OWED_TORN_DOWN = true; }
};

thread_local OwedCell OWED_CELL;

std::optional<OwedDeflate>* live_cell() { return OWED_TORN_DOWN ? nullptr : &OWED_CELL.value; }

}  // namespace

OwedDeflate* owed_deflate() {
  auto* cell = live_cell();
  return cell && *cell ? &**cell : nullptr;
}

Settle defer_deflate() {
  auto* cell = live_cell();
  if (!cell) return Settle(false, std::nullopt);
  return Settle(true, std::exchange(*cell, OwedDeflate{}));
}

Settle::Settle(Settle&& other) noexcept
    : active_(std::exchange(other.active_, false)), previous_(std::move(other.previous_)) {}

Settle::~Settle() {
  if (!active_) return;
  auto* cell = live_cell();
  if (!cell) return;
  std::optional<OwedDeflate> mine = std::exchange(*cell, std::move(previous_));
  if (mine) settle_owed(*mine);
}

void settle_owed(const OwedDeflate& owed) {
  for (const auto& weak : owed)
    if (auto chunk = weak.lock(); chunk && !chunk->has_deflate()) (void)chunk->deflate();
}

std::optional<OwedDeflate> hand_off_owed_deflate() {
  auto* cell = live_cell();
  if (!cell || !*cell) return std::nullopt;
  return std::exchange(**cell, OwedDeflate{});
}

std::size_t owed_deflates() {
  auto* cell = live_cell();
  if (!cell || !*cell) return 0;
  std::size_t count = 0;
  for (const auto& weak : **cell)
    if (auto chunk = weak.lock(); chunk && !chunk->has_deflate()) ++count;
  return count;
}

DeferDeflation::DeferDeflation() {
  if (!live_cell()) return;
  if (!OWED_CELL.value) {
    OWED_CELL.value.emplace();
    outer_ = true;
  }
}

DeferDeflation::~DeferDeflation() {
  if (outer_ && live_cell()) OWED_CELL.value.reset();
}

OwedDeflate DeferDeflation::take() {
  if (!live_cell() || !OWED_CELL.value) return {};
  return std::exchange(*OWED_CELL.value, {});
}

}  // namespace history
