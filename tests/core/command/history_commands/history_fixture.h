#pragma once
// The clean piano score driven through the whole dispatch road with the
// shipped contract schema, and readers of the answers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "command/dispatch_road.h"
#include "core/persist/gate/gate_fixture.h"
#include "json/value.h"
#include "json/writer.h"
#include "model/document.h"

namespace history_fixture {

inline std::string text(const json::Value& v, std::string_view key) {
  const json::Value* m = v.is_object() ? v.get(key) : nullptr;
  return m && m->is_string() ? m->as_string() : std::string();
}

inline std::string status_of(const json::Value& r) { return text(r, "status"); }

// Code and message of the first error; empty when there is none.
inline std::pair<std::string, std::string> error_of(const json::Value& r) {
  const json::Value* errors = r.get("errors");
  if (!errors || !errors->is_array() || errors->as_array().empty()) return {};
  const json::Value& e = errors->as_array().front();
  return {text(e, "code"), text(e, "message")};
}

inline const json::Value& retention(const json::Value& r) {
  static const json::Value none;
  const json::Value* v = r.get("history_retention");
  return v ? *v : none;
}

inline std::uint64_t number(const json::Value& v, std::string_view key) {
  const json::Value* m = v.is_object() ? v.get(key) : nullptr;
  return m && m->kind() == json::Kind::Unsigned ? m->as_unsigned() : 999999;
}

inline json::Value command_of(std::string_view json_text) { return gate_fixture::parse(json_text); }

class HistoryRoad : public testing::Test {
 protected:
  json::Value dispatch(const json::Value& env) { return command::dispatch_json(live, env, gate_fixture::contract()); }
  json::Value envelope(const json::Value& cmd, std::string_view id, std::string_view mode = "apply") {
    return command::envelope(id, live.document_id, live.revision, mode, cmd);
  }
  json::Value run(std::string_view cmd, std::string_view id, std::string_view mode = "apply") {
    return dispatch(envelope(command_of(cmd), id, mode));
  }

  model::Document live = gate_fixture::clean_score();
};

}  // namespace history_fixture
