// The chord-playback settings in force: the document's own, else the
// defaults, switched on unless a chordal instrument already sounds a note.

#include <gtest/gtest.h>

#include "chord_playback/effective.h"
#include "model/document.h"

namespace {

using chord_playback::ChordPlayback;

TEST(ChordPlaybackEffective, OwnSettingsWinElseDefaults) {
  model::Document doc;
  EXPECT_EQ(chord_playback::effective(doc), ChordPlayback{});
  const ChordPlayback own{true, "pad", "comping", 48, false};
  doc.chord_playback = own;
  EXPECT_EQ(chord_playback::effective(doc), own);
}

TEST(ChordPlaybackEffective, UnreadableSymbolsKeepPlaybackOff) {
  model::Document doc;
  doc.chords.emplace_back();
  doc.chords.back().id = "c1";
  doc.chords.back().text = "C";
  EXPECT_FALSE(chord_playback::effective(doc).enabled);
}

model::Document ensemble(const char* piano_event_kind, bool piano_pitched) {
  model::Document doc;
  doc.assignments = {model::Assignment{"a_fl", {}, std::nullopt}, model::Assignment{"a_pn", {}, std::nullopt}};
  doc.assignments[0].instrument.definition_id = "instrument_flute";
  doc.assignments[1].instrument.definition_id = "instrument_Grand_Piano";
  doc.staffs = {model::Staff{"s_fl", "a_fl", "treble"}, model::Staff{"s_pn", "a_pn", "treble"}};
  doc.voices = {model::Voice{"v_fl", "s_fl"}, model::Voice{"v_pn", "s_pn"}};
  model::Event melody;
  melody.id = "e_fl";
  melody.voice_id = "v_fl";
  melody.kind = "note";
  melody.pitches = {pitch::Pitch::natural('G', 5)};
  model::push(doc.events, melody);
  if (piano_event_kind) {
    model::Event e;
    e.id = "e_pn";
    e.voice_id = "v_pn";
    e.kind = piano_event_kind;
    if (piano_pitched) e.pitches = {pitch::Pitch::natural('C', 3)};
    model::push(doc.events, e);
  }
  return doc;
}

TEST(ChordPlaybackEnabledByDefault, OnlyASoundingChordalInstrumentTurnsItOff) {
  struct Case {
    const char* name;
    model::Document doc;
    bool expected;
  };
  model::Document melody_only = ensemble(nullptr, false);
  melody_only.assignments.pop_back();
  Case cases[] = {
      {"melody instruments only", melody_only, true},
      {"piano without events", ensemble(nullptr, false), true},
      {"piano plays rests only", ensemble("rest", false), true},
      {"piano note without pitches", ensemble("note", false), true},
      {"piano plays a note", ensemble("note", true), false},
      // A "rest" kind sounds nothing even with a pitch on it.
      {"pitched rest", ensemble("rest", true), true},
  };
  for (const Case& c : cases) EXPECT_EQ(chord_playback::enabled_by_default(c.doc), c.expected) << c.name;
}

TEST(IsChordalInstrument, MatchesTheWordsInAnyCase) {
  for (const char* name : {"instrument_piano", "ELECTRIC_PIANO", "instrument_pipe_organ", "instrument_guitar_nylon",
                           "instrument_electric_bass", "instrument_harp", "Vibraphone", "marimba"})
    EXPECT_TRUE(chord_playback::is_chordal_instrument(name)) << name;
  for (const char* name : {"", "instrument_bass", "instrument_double_bass", "instrument_flute", "instrument_organo"})
    EXPECT_EQ(chord_playback::is_chordal_instrument(name), std::string_view(name) == "instrument_organo") << name;
}

}  // namespace
