#include "chord_playback/effective.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "chord_playback/chord_grammar_stand_in.h"

namespace chord_playback {
namespace {

constexpr std::array<std::string_view, 7> kChordalWords{"piano", "organ",      "guitar", "electric_bass",
                                                        "harp",  "vibraphone", "marimba"};

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return out;
}

bool sounds(const model::Event& e) { return e.kind != "rest" && !e.pitches.empty(); }

}  // namespace

bool is_chordal_instrument(std::string_view name) {
  const std::string lower = lower_ascii(name);
  return std::any_of(kChordalWords.begin(), kChordalWords.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

bool enabled_by_default(const model::Document& document) {
  std::unordered_set<std::string_view> chordal_assignments;
  for (const auto& a : document.assignments)
    if (is_chordal_instrument(a.instrument.definition_id)) chordal_assignments.insert(a.id);
  if (chordal_assignments.empty()) return true;

  std::unordered_set<std::string_view> chordal_staves;
  for (const auto& s : document.staffs)
    if (chordal_assignments.contains(s.assignment_id)) chordal_staves.insert(s.id);
  std::unordered_set<std::string_view> chordal_voices;
  for (const auto& v : document.voices)
    if (chordal_staves.contains(v.staff_id)) chordal_voices.insert(v.id);
  if (chordal_voices.empty()) return true;
  return std::none_of(document.events->begin(), document.events->end(), [&](const auto& shared) {
    return chordal_voices.contains(shared->voice_id) && sounds(*shared);
  });
}

ChordPlayback effective(const model::Document& document) {
  if (document.chord_playback) return *document.chord_playback;
  ChordPlayback settings;
  const bool any_chord = std::any_of(document.chords.begin(), document.chords.end(), [](const model::ChordSymbol& c) {
    return arrange::chord_grammar::names_chord(c.text);
  });
  if (any_chord) settings.enabled = enabled_by_default(document);
  return settings;
}

}  // namespace chord_playback
