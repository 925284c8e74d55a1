#pragma once
// Helpers for the body router tests: JSON literals, readable outcomes and a
// test route that records every call it gets.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "command/fail.h"
#include "command/route_table.h"
#include "command/router.h"
#include "core/command/road_helpers/small_score.h"
#include "json/value.h"
#include "json/writer.h"
#include "model/document.h"
#include "support/scoped_route.h"

namespace router_test {

using road_test::parse;

// "applied [a,b]", "no_op []" or "rejected unsupported_command: message".
inline std::string describe(const command::Outcome& outcome) {
  if (const auto* a = std::get_if<command::Applied>(&outcome))
    return fmt::format("{} [{}]", a->status, fmt::join(a->affected_ids, ","));
  const auto& f = std::get<command::Fail>(outcome);
  return fmt::format("{} {}: {}", f.status, f.code, f.message);
}

inline command::Outcome run(model::Document& doc, std::string_view command_json, std::string_view id = "c1") {
  return command::apply_command_body(doc, parse(command_json), id, nullptr);
}

inline model::Document score() {
  model::Document doc = road_test::two_staves();
  road_test::add(doc, road_test::note("e1", "v1", "m1", {0, 1}));
  road_test::add(doc, road_test::note("e2", "v1", "m1", {1, 4}));
  model::Layout layout;
  layout.id = "layout_score";
  doc.layouts.push_back(layout);
  return doc;
}

// What one test route saw.
struct Call {
  std::string command_id;
  std::string command;
};

// A route answering from a fixed list of outcomes in turn (the last one
// repeats) and recording each call.
struct Recorder {
  std::vector<Call> calls;
  std::vector<command::Outcome> answers{command::Applied{}};

  command::Route route() {
    return command::make_route<command::CallForm::DocumentCommandId>(
        [this](model::Document&, const json::Value& c, std::string_view id) -> command::Outcome {
          calls.push_back({std::string(id), json::to_compact(c)});
          return answers[std::min(calls.size(), answers.size()) - 1];
        });
  }
};

}  // namespace router_test
