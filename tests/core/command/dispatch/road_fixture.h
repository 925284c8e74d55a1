#pragma once
// A small score, a small contract schema and helpers that build envelopes
// and install test handlers for routes and command bodies.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "command/dispatch_envelope.h"
#include "command/dispatch_road.h"
#include "command/edit_echo.h"
#include "command/receipts.h"
#include "command/result.h"
#include "command/route_table.h"
#include "support/scoped_route.h"
#include "core/model/notation_checks/fixture.h"
#include "json/reader.h"
#include "json/writer.h"
#include "schema/canonical.h"

namespace road_fixture {

inline json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

// Envelopes need the six usual members; "command" allows a string `bad` only.
inline const schema::ContractSchema& small_schema() {
  static const schema::ContractSchema schema(parse(R"({"$defs":{
    "command_envelope":{"type":"object",
      "required":["schema_version","command_id","document_id","base_revision","mode","command"]},
    "command":{"type":"object","required":["type"],"properties":{"bad":{"type":"string"}}},
    "schema_version":{"type":"string"},
    "select_objects_command":{"type":"object","required":["objects"]}}})"));
  return schema;
}

inline std::string text(const json::Value& v) { return schema::canonical_json(v); }

inline std::string member_text(const json::Value& v, std::string_view key) {
  const json::Value* m = v.get(key);
  return m && m->is_string() ? m->as_string() : std::string();
}

// The error's code and message of a refusal, or "" for an answer without one.
inline std::pair<std::string, std::string> error_of(const json::Value& result) {
  const json::Value* errors = result.get("errors");
  if (!errors || !errors->is_array() || errors->as_array().empty()) return {};
  const auto& e = errors->as_array().front();
  return {member_text(e, "code"), member_text(e, "message")};
}

// An apply envelope for `command` (JSON text) against `doc`.
inline json::Value envelope_for(const model::Document& doc, std::string_view command, std::string_view id = "c1",
                                std::string_view mode = "apply") {
  return command::envelope(id, doc.document_id, doc.revision, mode, parse(command));
}

// Installs a handler for a routing-table row for one scope.
class RouteHandler {
 public:
  RouteHandler(std::string type, command::DocumentHandler handler) : type_(std::move(type)) {
    EXPECT_TRUE(command::register_document_handler(type_, std::move(handler))) << type_;
  }
  ~RouteHandler() { command::register_document_handler(type_, {}); }
  RouteHandler(const RouteHandler&) = delete;
  RouteHandler& operator=(const RouteHandler&) = delete;

 private:
  std::string type_;
};

// Installs a command body for one scope through the router's table.
using Body = std::function<command::Outcome(model::Document&, const json::Value&)>;
class BodyHandler {
 public:
  BodyHandler(std::string type, Body body)
      : route_(type, command::make_route<command::CallForm::DocumentCommand>(std::move(body))) {}

 private:
  test_support::ScopedRoute route_;
};

// A route answer as the real handlers give it: `status` with the revision
// moved by `delta`; an applied or no-op answer stores its receipt when asked.
struct Scripted {
  std::string status = "applied";
  std::int64_t delta = 1;
  bool store = true;
  bool delete_first_event = false;
  bool keep_preview = false;
};

inline command::DocumentHandler scripted(Scripted script) {
  return [script](command::RouteCall& call) {
    auto& doc = call.document;
    if (script.delete_first_event) std::erase_if(doc.events.write(), [](const model::SharedEvent& e) { return e->id == "e10"; });
    doc.revision = static_cast<std::uint64_t>(static_cast<std::int64_t>(doc.revision) + script.delta);
    if (script.keep_preview) {
      model::Document candidate = doc;
      std::erase_if(candidate.events.write(), [](const model::SharedEvent& e) { return e->id == "e11"; });
      doc.previews.insert_or_assign("preview_" + call.facts.command_id,
                                    model::pending::PreviewRecord(std::move(candidate), 0, 0));
    }
    if (script.status == "needs_choice")
      call.result = command::result_needs_choice(call.facts.command_id, call.facts.base_revision, doc.revision, {});
    else
      call.result = command::result_ok(call.facts.command_id, script.status, call.facts.base_revision, doc.revision,
                                       {});
    if (script.store)
      command::store_receipt(doc, call.facts.command_id, schema::canonical_json(call.envelope), call.result,
                             call.command_digest);
  };
}

}  // namespace road_fixture
