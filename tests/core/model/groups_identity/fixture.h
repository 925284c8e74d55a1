#pragma once
// Small ensembles and scores for the staff-group, delivery and layout-identity
// tests: assignments made from (id, instrument, label) and a document built
// through `model::Document::make`.

#include <filesystem>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/staff_group_ops.h"
#include "model/style_store.h"

namespace groups_fixture {

struct Player {
  std::string id;
  std::string definition;
  std::string label;
};

inline model::Assignment assignment(const Player& p) {
  model::Assignment a;
  a.id = p.id;
  a.instrument.definition_id = p.definition;
  a.instrument.display_name = p.label;
  return a;
}

inline std::vector<model::Assignment> ensemble(const std::vector<Player>& players) {
  std::vector<model::Assignment> out;
  for (const Player& p : players) out.push_back(assignment(p));
  return out;
}

// Flute, oboe, two horns and a trumpet.
inline std::vector<model::Assignment> winds() {
  return ensemble({{"a_fl", "instrument_flute", "Flute"},
                   {"a_ob", "instrument_oboe", "Oboe"},
                   {"a_hn1", "instrument_horn", "Horn 1"},
                   {"a_hn2", "instrument_horn", "Horn 2"},
                   {"a_tpt", "instrument_trumpet", "Trumpet"}});
}

inline model::staff_groups::StaffGroup group(std::string id, std::vector<std::string> ids,
                                             model::staff_groups::GroupSymbol symbol =
                                                 model::staff_groups::GroupSymbol::Bracket,
                                             model::staff_groups::GroupBarline barline =
                                                 model::staff_groups::GroupBarline::Yes) {
  return model::staff_groups::unnamed_group(std::move(id), std::move(ids), symbol, barline);
}

// A new document that does not read the machine's house-style store.
inline model::Document new_document() {
  style_store::set_store_dir_for_test(std::filesystem::temp_directory_path() / "qm-groups-identity-no-store");
  return model::Document::make("doc-groups");
}

}  // namespace groups_fixture

#include <map>
#include <optional>

#include "model/staff_group_ops.h"

namespace groups_fixture {

// A stand-in sound map: the carrier's family comes from the instrument
// definition, the name family from a lower-cased sound name.
inline model::staff_groups::SoundFamilies sound_map() {
  model::staff_groups::SoundFamilies s;
  s.carrier = [](const model::Instrument& i) -> std::optional<std::string> {
    static const std::map<std::string, std::string> families = {
        {"instrument_flute", "woodwind"},   {"instrument_oboe", "woodwind"},    {"instrument_horn", "brass"},
        {"instrument_trumpet", "brass"},    {"instrument_violin", "strings"},   {"instrument_viola", "strings"},
        {"instrument_soprano", "voice"},    {"instrument_alto", "voice"},       {"instrument_tenor", "voice"},
        {"instrument_bass_voice", "voice"}, {"instrument_piano", "keyboard"}};
    const auto it = families.find(i.definition_id);
    if (it == families.end()) return std::nullopt;
    return it->second;
  };
  s.name_family = [](std::string_view name) -> std::optional<std::string> {
    if (name == "Timpani") return "percussion";
    return std::nullopt;
  };
  return s;
}

}  // namespace groups_fixture

#include "rational/rational.h"

namespace groups_fixture {

inline model::Event note(std::string id, std::string measure, std::string voice, rational::Rational offset,
                         std::string step) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = rational::Rational{1, 2};
  e.kind = "note";
  e.pitches.push_back(pitch::Pitch{std::move(step), 4, rational::Rational{0, 1}});
  e.provenance = model::Provenance::user();
  return e;
}

// Flute and clarinet in B-flat over two 2/2 bars; the full score shows both,
// the part layout "layout_cl" the clarinet.
inline model::Document duo() {
  model::Document d = new_document();
  d.title = "Duo";
  auto players = ensemble({{"a_fl", "instrument_flute", "Flute"}, {"a_cl", "instrument_clarinet_bb", "Clarinet"}});
  players[1].instrument.written_to_sounding = pitch::Interval{-1, -2};
  d.assignments = players;
  for (const auto& [staff, a] : {std::pair{"s_fl", "a_fl"}, std::pair{"s_cl", "a_cl"}}) {
    d.staffs.push_back(model::Staff{staff, a, "treble"});
    d.voices.push_back(model::Voice{std::string("v") + (staff + 1), staff});
  }
  d.measures = {model::Measure{"m1", 1, rational::Rational{1, 1}}, model::Measure{"m2", 2, rational::Rational{1, 1}}};
  d.layouts[0].assignment_ids = {"a_fl", "a_cl"};
  model::Layout part;
  part.id = "layout_cl";
  part.name = "Clarinet";
  part.kind = "part";
  part.profile_id = "part";
  part.assignment_ids = {"a_cl"};
  d.layouts.push_back(part);
  const rational::Rational half{1, 2};
  model::push(d.events, note("f1", "m1", "v_fl", rational::Rational{0, 1}, "A"));
  model::push(d.events, note("f2", "m1", "v_fl", half, "B"));
  model::push(d.events, note("c2", "m1", "v_cl", rational::Rational{0, 1}, "C"));
  model::push(d.events, note("c10", "m2", "v_cl", rational::Rational{0, 1}, "D"));
  model::push(d.events, note("c1", "m1", "v_cl", half, "E"));
  return d;
}

}  // namespace groups_fixture
