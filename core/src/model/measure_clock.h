#pragma once
// The measure clock: a read-only cache of one document's measure start times
// and ordinals, plus id tables built once on first use, that heavy read-only
// passes install on their thread. Every answer equals the uncached one for
// the document as it was when the clock was built; a clock is never
// refreshed.
//
// Each thread keeps its own stack of installed clocks; a lookup takes the
// topmost clock whose document is the very document asked about (by
// address, so a copy never uses its original's clock).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/fx_hasher.h"
#include "rational/rational.h"

namespace model {

struct Document;

// A table of a clock that the first lookup needing it builds; concurrent
// first users wait for the one builder.
template <class T>
class LazyTable {
 public:
  template <class Build>
  const T& get(Build&& build) const {
    std::call_once(once_, [&] { value_ = std::forward<Build>(build)(); });
    return value_;
  }

 private:
  mutable std::once_flag once_;
  mutable T value_{};
};

// The table a lookup built into one of a clock's shared slots. Taken without
// copying the slot's shared pointer: the workers of one pass read the same
// slots at once, and a reference count bumped per lookup would bounce its
// cache line between them.
template <class T, class Build>
const T& slot_table(const LazyTable<std::shared_ptr<const void>>& slot, Build&& build) {
  return *static_cast<const T*>(slot.get(std::forward<Build>(build)).get());
}

struct MeasureStart {
  bool valid = false;
  rational::Rational start{};
};

using IdPositions = FxHashMap<std::string, std::size_t>;

class MeasureClock {
 public:
  // Built from the document as it is now; the tables stay empty for a score
  // with timing tracks.
  explicit MeasureClock(const Document& doc);

  const Document* document() const { return doc_; }
  const MeasureStart* start(std::string_view measure_id) const;
  std::optional<std::uint32_t> ordinal(std::string_view measure_id) const;

  // Id to position of the first record with that id; built on first use.
  const IdPositions& voice_positions() const;
  const IdPositions& assignment_positions() const;

  // Slots of the lookups of keys, clefs, event assignments, instruments and
  // ottavas: their owners build them through these.
  LazyTable<std::shared_ptr<const void>> key_table, clef_table, event_assignment_table, instrument_table,
      ottava_table;

 private:
  FxHashMap<std::string, MeasureStart> starts_;
  FxHashMap<std::string, std::uint32_t> ordinals_;
  const Document* doc_;
  LazyTable<IdPositions> voices_, assignments_;
};

using SharedMeasureClock = std::shared_ptr<const MeasureClock>;

// Removes the top clock of the calling thread's stack when dropped.
class [[nodiscard]] MeasureClockScope {
 public:
  MeasureClockScope() = default;
  MeasureClockScope(const MeasureClockScope&) = delete;
  MeasureClockScope& operator=(const MeasureClockScope&) = delete;
  MeasureClockScope(MeasureClockScope&& o) noexcept : armed_(std::exchange(o.armed_, false)) {}
  MeasureClockScope& operator=(MeasureClockScope&&) = delete;
  ~MeasureClockScope();

 private:
  friend MeasureClockScope install_clock(SharedMeasureClock clock);
  explicit MeasureClockScope(bool armed) : armed_(armed) {}
  bool armed_ = false;
};

MeasureClockScope install_clock(SharedMeasureClock clock);

// Builds a clock of the document and installs it on the calling thread.
MeasureClockScope measure_clock_scope(const Document& doc);
// The topmost clock of this document on this thread, to hand to workers.
std::optional<SharedMeasureClock> shared_measure_clock(const Document& doc);
// Installs the given clock as it is, or builds one when none is given.
MeasureClockScope adopt_measure_clock(const Document& doc, std::optional<SharedMeasureClock> clock);

// The installed clock of this document on this thread, if any. Valid until
// the calling thread removes it.
const MeasureClock* installed_clock(const Document& doc);

// With a clock installed: the position of the voice, or none (the clock
// knows every voice); without one: nothing to say.
std::optional<std::optional<std::size_t>> clock_voice_position(const Document& doc, std::string_view id);
std::optional<std::optional<std::size_t>> clock_assignment_position(const Document& doc, std::string_view id);

}  // namespace model
