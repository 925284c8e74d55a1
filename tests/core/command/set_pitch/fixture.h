#pragma once
// Scores for the pitch-row commands: the guitar score of the notation checks
// (bars m1 and m2, quarter notes e10..e13 and e20..e23 on C5 D5 E5 F5 in
// voice v1), with helpers for ties, tie pitch lists and commands.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "core/model/notation_checks/fixture.h"
#include "json/reader.h"
#include "json/value.h"
#include "model/document.h"

namespace pitch_rows_fixture {

using notation_fixture::P;
using notation_fixture::set_pitches;

inline void tie(model::Document& d, std::string id, std::string from, std::string to) {
  d.ties.push_back(model::Tie{std::move(id), std::move(from), std::move(to)});
}

inline void tie_listing(model::Document& d, std::string id, std::string from, std::string to,
                        std::vector<pitch::Pitch> pitches) {
  d.tie_pitches[id] = std::move(pitches);
  tie(d, std::move(id), std::move(from), std::move(to));
}

inline void tab_position(model::Document& d, std::string event, std::uint64_t index, std::uint8_t string,
                         std::uint8_t fret) {
  d.tab_positions.push_back(
      model::TabPosition{fmt::format("tp_{}_{}", event, index), std::move(event), index, string, fret});
}

inline json::Value parsed(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

// {"pitch_id": id, "pitch": {"step", "octave", "alter"}}
inline json::Value set_pitch_command(std::string_view pitch_id, std::string_view step, int octave, int alter = 0) {
  return parsed(fmt::format(
      R"({{"type":"set_pitch","pitch_id":"{}","pitch":{{"step":"{}","octave":{},"alter":{{"n":{},"d":1}}}}}})",
      pitch_id, step, octave, alter));
}

inline json::Value choice(std::string event_id, std::uint64_t index, std::uint64_t string, std::uint64_t fret) {
  json::Object o;
  o["event_id"] = json::Value(std::move(event_id));
  o["fret"] = json::Value(fret);
  o["pitch_index"] = json::Value(index);
  o["string"] = json::Value(string);
  return json::Value(std::move(o));
}

// A handler's answer in one comparable shape.
struct Answer {
  std::string status;  // "applied", "no_op", or the failure's status
  std::string code;    // empty on success
  std::string message;
  std::vector<std::string> ids;
  std::vector<json::Value> choices;

  friend bool operator==(const Answer&, const Answer&) = default;
};

inline Answer answer_of(const command::Outcome& outcome) {
  if (const auto* applied = std::get_if<command::Applied>(&outcome))
    return {applied->status, "", "", applied->affected_ids, {}};
  const auto& f = std::get<command::Fail>(outcome);
  return {f.status, f.code, f.message, {}, f.choices};
}

inline void PrintTo(const Answer& a, std::ostream* os) {
  *os << "{" << a.status << ", " << a.code << ", \"" << a.message << "\", ids [";
  for (const auto& id : a.ids) *os << id << " ";
  *os << "], " << a.choices.size() << " choices}";
}

inline Answer applied(std::vector<std::string> ids) { return {"applied", "", "", std::move(ids), {}}; }
inline Answer no_op() { return {"no_op", "", "", {}, {}}; }
inline Answer refused(std::string code, std::string message, std::vector<json::Value> choices = {}) {
  return {"rejected", std::move(code), std::move(message), {}, std::move(choices)};
}

}  // namespace pitch_rows_fixture
