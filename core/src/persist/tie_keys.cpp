// The keys a tie's pitches are counted under, and the sets that refuse a
// second tie on the same pitch of the same note.
#include <algorithm>
#include <functional>

#include "model/event_notation.h"
#include "model/pitch_lookups.h"
#include "persist/tie_rules.h"

namespace persist::ties_detail {

namespace {

// Chords up to this size are matched by scanning; larger lists are hashed so
// that a hostile chord cannot make matching quadratic.
constexpr std::size_t kScanLimit = 8;

std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

SoundingPitchKey sounding_key(const pitch::Pitch& p) {
  // Alterations compare by value, so the key uses their reduced form.
  const auto [n, d] = rational::reduced(p.alter.n, p.alter.d);
  const pitch::Pitch reduced{p.step, p.octave, rational::Rational{n, d}};
  if (const auto value = pitch::Pitch::chromatic_value(reduced)) {
    // At most about 2^35 in magnitude: exact in 64 bits.
    SoundingPitchKey key;
    key.form = SoundingPitchKey::Form::Sounding;
    key.sounding = static_cast<std::int64_t>(*value);
    return key;
  }
  return SoundingPitchKey{.form = SoundingPitchKey::Form::Written,
                          .step = p.step,
                          .alter_n = n,
                          .alter_d = d,
                          .octave = p.octave};
}

std::size_t SoundingPitchKeyHash::operator()(const SoundingPitchKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.form);
  h = mix(h, std::hash<std::int64_t>{}(k.sounding));
  h = mix(h, std::hash<std::string_view>{}(k.step));
  h = mix(h, std::hash<std::int64_t>{}((std::int64_t{k.alter_n} << 32) ^ static_cast<std::uint32_t>(k.alter_d)));
  return mix(h, std::hash<std::int32_t>{}(k.octave));
}

PitchMatcher::PitchMatcher(std::span<const pitch::Pitch> pitches) : pitches_(pitches) {
  if (pitches.size() <= kScanLimit) return;
  keys_.reserve(pitches.size());
  for (const auto& p : pitches) keys_.insert(sounding_key(p));
}

bool PitchMatcher::has(const pitch::Pitch& p) const {
  if (pitches_.size() > kScanLimit) return keys_.contains(sounding_key(p));
  for (const auto& q : pitches_)
    if (model::pitches_same_sounding(q, p)) return true;
  return false;
}

bool same_sounding_lists(std::span<const pitch::Pitch> a, std::span<const pitch::Pitch> b) {
  if (a.size() != b.size()) return false;
  const PitchMatcher in_a(a), in_b(b);
  for (const auto& p : a)
    if (!in_b.has(p)) return false;
  for (const auto& p : b)
    if (!in_a.has(p)) return false;
  return true;
}

bool held_pitches_match(std::span<const pitch::Pitch> held, std::span<const pitch::Pitch> from,
                        std::span<const pitch::Pitch> to) {
  const PitchMatcher in_from(from), in_to(to);
  std::unordered_set<SoundingPitchKey, SoundingPitchKeyHash> seen;
  seen.reserve(held.size());
  for (const auto& p : held) {
    if (!seen.insert(sounding_key(p)).second) return false;
    if (!in_from.has(p) || !in_to.has(p)) return false;
  }
  return true;
}

bool same_unpitched_display(const model::Document& doc, std::string_view a, std::string_view b) {
  const auto* da = zudadava::unpitched_display(doc, a);
  const auto* db = zudadava::unpitched_display(doc, b);
  if (!da || !db) return da == db;
  return *da == *db;
}

void TieEndpoints::reserve(std::size_t ties) {
  pairs_.reserve(ties);
  from_.reserve(ties);
  to_.reserve(ties);
}

bool TieEndpoints::add_pair(std::string_view from, std::string_view to) { return pairs_.emplace(from, to).second; }

bool TieEndpoints::add_keys(std::string_view from, std::string_view to, std::span<const pitch::Pitch> pitches) {
  if (pitches.empty()) return from_.insert({from, unpitched_key()}).second && to_.insert({to, unpitched_key()}).second;
  // A repeated pitch of one tie counts once: ordinary chords are deduplicated
  // by scanning, large ones through a set.
  std::vector<SoundingPitchKey> keys;
  keys.reserve(pitches.size());
  std::unordered_set<SoundingPitchKey, SoundingPitchKeyHash> seen;
  for (const auto& p : pitches) {
    SoundingPitchKey key = sounding_key(p);
    const bool repeated = pitches.size() <= kScanLimit ? std::find(keys.begin(), keys.end(), key) != keys.end()
                                                       : !seen.insert(key).second;
    if (!repeated) keys.push_back(key);
  }
  for (const auto& key : keys)
    if (!from_.insert({from, key}).second || !to_.insert({to, key}).second) return false;
  return true;
}

std::size_t TieEndpoints::EndKeyHash::operator()(const EndKey& k) const {
  return mix(std::hash<std::string_view>{}(k.event), SoundingPitchKeyHash{}(k.key));
}

std::size_t TieEndpoints::PairHash::operator()(const std::pair<std::string_view, std::string_view>& p) const {
  return mix(std::hash<std::string_view>{}(p.first), std::hash<std::string_view>{}(p.second));
}

}  // namespace persist::ties_detail
