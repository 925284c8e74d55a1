#include "model/tempo_lookups.h"

#include <cstdint>
#include <string_view>

#include "model/document.h"

namespace model {
namespace {

using rational::Rational;

template <class R>
bool belongs_to(const R& record, const TempoChange& change) {
  return record.at == change.at && record.timing_track_id == change.timing_track_id;
}

double at_least_one(std::uint32_t bpm) { return bpm == 0 ? 1.0 : static_cast<double>(bpm); }

}  // namespace

std::string tempo_beat_glyphs(const TempoBeat& beat) {
  std::string_view glyph = "\u2669";
  if (beat.unit == "whole") glyph = "\U0001D15D";
  else if (beat.unit == "half") glyph = "\U0001D15E";
  else if (beat.unit == "eighth") glyph = "\u266A";
  else if (beat.unit == "16th") glyph = "\U0001D161";
  else if (beat.unit == "32nd") glyph = "\U0001D162";
  std::string out(glyph);
  out.append(beat.dots, '.');
  return out;
}

const TempoBeat* tempo_beat(const Document& doc, const TempoChange& change) {
  for (const auto& b : doc.tempo_beats)
    if (belongs_to(b, change) && b.quarter_bpm() == change.quarter_bpm) return &b;
  return nullptr;
}

std::optional<Rational> exact_quarter_bpm(const Document& doc, const TempoChange& change) {
  for (const auto& e : doc.tempo_exact_bpms) {
    if (!belongs_to(e, change)) continue;
    const Rational q = e.quarter_bpm;
    if (q.n <= 0 || q.d <= 0) return std::nullopt;
    const std::int64_t rounded = (2 * std::int64_t{q.n} + q.d) / (2 * std::int64_t{q.d});
    if (rounded != std::int64_t{change.quarter_bpm}) return std::nullopt;
    return q;
  }
  return std::nullopt;
}

double effective_quarter_bpm(const Document& doc, const TempoChange& change) {
  if (auto exact = exact_quarter_bpm(doc, change)) return static_cast<double>(exact->n) / static_cast<double>(exact->d);
  return at_least_one(change.quarter_bpm);
}

double opening_quarter_bpm(const Document& doc) {
  for (const auto& c : doc.tempo_changes)
    if (c.at == Rational{0, 1} && !c.timing_track_id) return effective_quarter_bpm(doc, c);
  return at_least_one(doc.tempo_quarter_bpm);
}

}  // namespace model
