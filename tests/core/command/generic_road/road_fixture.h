#pragma once
// Drives the generic road directly: test bodies registered by type, the
// guitar score of the notation checks (bars m1, m2; events e10..e23), and
// envelopes in apply or preview mode.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/generic_road.h"
#include "command/route_table.h"
#include "support/scoped_route.h"
#include "core/model/notation_checks/fixture.h"
#include "json/reader.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace road_fixture {

inline const schema::ContractSchema& contract() {
  static const schema::ContractSchema schema = [] {
    auto loaded = schema::ContractSchema::load();
    EXPECT_TRUE(loaded.has_value());
    return *loaded;
  }();
  return schema;
}

inline json::Value parsed(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

inline model::Document score() { return notation_fixture::score(); }

inline void erase_event(model::Document& d, std::string_view id) {
  std::erase_if(model::entries_mut(d.events), [&](const model::SharedEvent& e) { return e->id == id; });
}

inline std::string text_of(const json::Value& v, std::string_view key) {
  const json::Value* m = v.get(key);
  return m && m->is_string() ? m->as_string() : std::string();
}

inline std::uint64_t number_of(const json::Value& v, std::string_view key) {
  const json::Value* m = v.get(key);
  return m && m->kind() == json::Kind::Unsigned ? m->as_unsigned() : 0;
}

inline std::vector<std::string> ids_of(const json::Value& v, std::string_view key) {
  std::vector<std::string> out;
  if (const json::Value* m = v.get(key); m && m->is_array())
    for (const auto& id : m->as_array()) out.push_back(id.is_string() ? id.as_string() : "?");
  return out;
}

inline std::vector<std::string> issue_codes(const json::Value& result) {
  std::vector<std::string> out;
  if (const json::Value* issues = result.get("issues"); issues && issues->is_array())
    for (const auto& issue : issues->as_array()) out.push_back(text_of(issue, "code"));
  return out;
}

inline model::HistoryEntry history_entry(std::string command_id) {
  model::HistoryEntry e;
  e.command_id = std::move(command_id);
  return e;
}

// A cue of layout L1 from assignment a1.
inline model::CueRecord cue(std::string id, std::string label, model::Anchor start, model::Anchor end) {
  model::CueRecord c;
  c.id = std::move(id);
  c.target_layout_id = "L1";
  c.source_assignment_id = "a1";
  c.label = std::move(label);
  c.start = std::move(start);
  c.end = std::move(end);
  return c;
}

// The first error's code and message, empty when there is none.
inline std::string error_code(const json::Value& result) {
  const json::Value* errors = result.get("errors");
  return errors && errors->is_array() && !errors->as_array().empty() ? text_of(errors->as_array()[0], "code") : "";
}
inline std::string error_message(const json::Value& result) {
  const json::Value* errors = result.get("errors");
  return errors && errors->is_array() && !errors->as_array().empty() ? text_of(errors->as_array()[0], "message") : "";
}

struct Road {
  std::string command_id = "c1";
  std::string mode = "apply";
  std::optional<std::string> store_path;
  bool forced_preview = false;

  json::Value run(model::Document& d, json::Value command) const {
    std::string type = text_of(command, "type");
    command::EnvelopeFacts facts{command_id, d.document_id, d.revision, mode, type};
    json::Object envelope{{"command", command}, {"command_id", json::Value(command_id)}, {"mode", json::Value(mode)}};
    json::Value result;
    command::run_generic_road(result, d, json::Value(std::move(envelope)), command, facts,
                              mode == "preview" || forced_preview, contract(), "digest-1", store_path, nullptr);
    return result;
  }
  json::Value run(model::Document& d, std::string_view type) const {
    return run(d, json::Value(json::Object{{"type", json::Value(type)}}));
  }
  json::Value run(model::Document& d, const char* type) const { return run(d, std::string_view(type)); }
};

// Registers test bodies in the router for the duration of a test.
class RoadTest : public ::testing::Test {
 protected:
  void body(std::string type, std::function<command::Outcome(model::Document&, const json::Value&)> run) {
    routes_.push_back(std::make_unique<test_support::ScopedRoute>(
        type, command::make_route<command::CallForm::DocumentCommand>(std::move(run))));
  }
  static command::Outcome applied(std::vector<std::string> ids = {}) {
    return command::Applied{"applied", std::move(ids)};
  }

 private:
  // Destroyed newest first, so a type registered twice gets its first row back.
  struct Routes {
    std::vector<std::unique_ptr<test_support::ScopedRoute>> held;
    void push_back(std::unique_ptr<test_support::ScopedRoute> r) { held.push_back(std::move(r)); }
    ~Routes() {
      while (!held.empty()) held.pop_back();
    }
  } routes_;
};

// A road with one test command, "retitle", that sets the title and answers
// "no_op" when the title is already the one asked for.
class RetitleRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    body("retitle", [](model::Document& d, const json::Value& c) {
      std::string title = text_of(c, "title");
      if (d.title == title) return command::Outcome(command::Applied{"no_op", {}});
      d.title = title;
      return applied({"title"});
    });
  }
  static json::Value retitle(std::string_view title) {
    return json::Value(json::Object{{"type", json::Value("retitle")}, {"title", json::Value(title)}});
  }
};

}  // namespace road_fixture
