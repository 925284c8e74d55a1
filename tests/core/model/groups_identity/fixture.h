#pragma once
// Small ensembles and scores for the staff-group, delivery and layout-identity
// tests: assignments made from (id, instrument, label) and a document built
// through `model::Document::make`.

#include <filesystem>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/staff_group_ops.h"
#include "style_store/store.h"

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
