#pragma once
// The events table the record benchmarks read: 200,000 score-shaped events
// written compact by the record writer, the same text on every platform.

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/events_json.h"
#include "records/api.h"
#include "splitmix.h"

namespace bench {

constexpr std::size_t kEvents = 200'000;

// Eight voices of notes, chords and rests through 4/4 bars, with grace, cue
// and hidden flags, triplets, microtones, and imported material whose
// provenance carries a source and, for some, a detail.
inline std::vector<model::Event> make_events() {
  Rng rng(0x5eed'e7e7'2024'0002ull);
  static const char* const kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
  std::vector<model::Event> events;
  events.reserve(kEvents);
  rational::Rational at{0, 1};
  std::uint64_t measure = 1;
  for (std::size_t i = 0; i < kEvents; ++i) {
    model::Event e;
    e.id = fmt::format("ev_{:06}", i);
    e.voice_id = fmt::format("voice_{}", i % 8);
    const bool triplet = rng.percent(15);
    const bool rest = rng.percent(12);
    if (rng.percent(4)) e.flags.push_back("grace");
    if (rng.percent(3)) e.flags.push_back("cue_size");
    if (rng.percent(2)) e.flags.push_back("hidden");
    e.kind = rest ? "rest" : "note";
    e.duration = triplet ? rational::Rational{1, 12} : rational::Rational{static_cast<std::int32_t>(1 + rng.below(2)), 8};
    if (at.n >= at.d) {  // a bar is one whole note
      at = {0, 1};
      ++measure;
    }
    e.measure_id = fmt::format("m_{:05}", measure);
    e.offset = at;
    at = *rational::Rational::checked_add(at, e.duration);
    if (!rest) {
      const std::uint32_t members = rng.percent(25) ? 1 + rng.below(3) : 1;
      for (std::uint32_t k = 0; k < members; ++k) {
        pitch::Pitch p{kSteps[rng.below(7)], static_cast<std::int32_t>(2 + rng.below(5)), {0, 1}};
        if (rng.percent(20)) p.alter = {rng.percent(50) ? 1 : -1, 1};
        if (rng.percent(1)) p.alter = {1, 2};
        e.pitches.push_back(std::move(p));
      }
    }
    if (rng.percent(70)) {
      e.provenance = model::Provenance::user();
    } else {
      e.provenance.origin = "musicxml_import";
      e.provenance.source_id = fmt::format("src_{}", rng.below(4));
      e.provenance.source_digest = fmt::format("{:016x}{:016x}", rng.next(), rng.next());
      if (rng.percent(30)) e.provenance.detail = fmt::format("part P{} measure {}", rng.below(6), measure);
    }
    if (triplet) e.tuplet = model::Tuplet{3, 2, {1, 8}};
    events.push_back(std::move(e));
  }
  return events;
}

inline const std::string& events_text() {
  static const std::string text = records::to_json(make_events());
  return text;
}

}  // namespace bench
