#include "persist/events_fit.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include <fmt/format.h>

#include "persist/events_bar_voice.h"

namespace persist {

using rational::Rational;

bool valid_tuplet_record(const model::Tuplet& t) {
  return t.actual != 0 && t.normal != 0 && t.unit.n >= 1 && t.unit.d >= 1;
}

BarFit bar_fit(const model::Event& e, const model::Measure& bar) {
  const auto end = Rational::checked_add(e.offset, model::Event::score_duration(e));
  if (!end) return BarFit::overflows;
  // A malformed denominator cannot be compared; it never fits.
  if (e.offset.n < 0 || e.offset.d < 1 || e.duration.n < 1 || e.duration.d < 1 || bar.duration.n < 1 ||
      bar.duration.d < 1 || *end > bar.duration)
    return BarFit::exceeds;
  return BarFit::fits;
}

std::string time_overflows_message(std::string_view event_id) {
  return fmt::format("event {} time overflows", event_id);
}

std::string exceeds_bar_message(std::string_view event_id) {
  return fmt::format("event {} exceeds its bar duration", event_id);
}

std::string overlap_message(std::string_view first_id, std::string_view second_id) {
  return fmt::format("events {} and {} overlap in one voice", first_id, second_id);
}

Check check_bar_fit(const model::Document& doc, std::span<const BarVoiceKey> keys) {
  const auto& events = *doc.events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const model::Event& e = *events[i];
    switch (bar_fit(e, doc.measures[BarVoiceIndex::bar_of(keys[i])])) {
      case BarFit::fits:
        break;
      case BarFit::overflows:
        return std::unexpected(time_overflows_message(e.id));
      case BarFit::exceeds:
        return std::unexpected(exceeds_bar_message(e.id));
    }
  }
  return {};
}

namespace {

// Each position's rank among identities sorted by bytes; equal identities
// share the first one's position already, so ranks follow the bytes alone.
template <class Table, class IdOf>
std::vector<std::uint32_t> byte_ranks(const Table& table, IdOf id_of) {
  std::vector<std::uint32_t> order(table.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::string& x = id_of(table[a]);
    const std::string& y = id_of(table[b]);
    return x != y ? x < y : a < b;
  });
  std::vector<std::uint32_t> rank(table.size());
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  return rank;
}

struct Timed {
  std::uint64_t group;  // bar rank, then voice rank
  Rational offset;
  std::uint32_t index;
};

}  // namespace

Check check_voice_overlaps(const model::Document& doc, std::span<const BarVoiceKey> keys) {
  const auto& events = *doc.events;
  const auto bar_rank = byte_ranks(doc.measures, [](const model::Measure& m) -> const std::string& { return m.id; });
  const auto voice_rank = byte_ranks(doc.voices, [](const model::Voice& v) -> const std::string& { return v.id; });
  std::vector<Timed> timed;
  timed.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (model::Event::is_grace(*events[i])) continue;
    const std::uint64_t group = (static_cast<std::uint64_t>(bar_rank[BarVoiceIndex::bar_of(keys[i])]) << 32) |
                                voice_rank[BarVoiceIndex::voice_of(keys[i])];
    timed.push_back(Timed{group, events[i]->offset, static_cast<std::uint32_t>(i)});
  }
  // Table order breaks ties, which makes the sort stable.
  std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.offset != b.offset) return a.offset < b.offset;
    return a.index < b.index;
  });
  for (std::size_t k = 1; k < timed.size(); ++k) {
    if (timed[k - 1].group != timed[k].group) continue;
    const model::Event& first = *events[timed[k - 1].index];
    const model::Event& second = *events[timed[k].index];
    const auto end = Rational::checked_add(first.offset, first.duration);
    if (!end) return std::unexpected(time_overflows_message(first.id));
    if (second.offset < *end) return std::unexpected(overlap_message(first.id, second.id));
  }
  return {};
}

}  // namespace persist
