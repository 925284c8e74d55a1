// The contract schema that ships with the product, against the envelopes,
// slices, queries and records the core and the shell exchange.

#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"
#include "paths/paths.h"
#include "schema/contract.h"

namespace {

json::Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text << ": " << (v ? "" : v.error().to_string());
  return v ? std::move(*v) : json::Value();
}

const schema::ContractSchema& shipped() {
  static const schema::ContractSchema s = [] {
    auto v = paths::load_json(std::string(QM_SOURCE_DIR) + "/product/zudadava-contract.schema.json");
    if (!v) ADD_FAILURE() << v.error().message;
    return schema::ContractSchema(v ? std::move(*v) : json::Value(json::Object{}));
  }();
  return s;
}

const std::string kDigest(64, 'a');

// An envelope as the shell builds it, around the given command text.
std::string envelope(std::string_view command, std::string_view extra = "") {
  return std::string(R"({"schema_version":"1.0.0","command_id":"ui_1_x","document_id":"doc","base_revision":3,)") +
         R"("mode":"apply","provenance":{"origin":"user_confirmed","source_digest":")" + kDigest + "\"}," +
         std::string(extra) + "\"command\":" + std::string(command) + "}";
}

TEST(ShippedSchema, HoldsTheDefinitionsTheCoreLooksUp) {
  for (const char* name : {"command_envelope", "schema_version", "command", "select_objects_command", "artifact_ref",
                           "query", "query_answer", "spans_query_result", "typed_selection_inspector_args",
                           "selection_filter_result", "selection_state_result", "task_record", "event", "revision",
                           "recipe", "omr_delivery", "score_slice"}) {
    EXPECT_TRUE(shipped().def(name).has_value()) << name;
  }
  // Per-event incremental checking needs exactly an array of items here.
  const json::Value* events = (*shipped().def("score_slice"))->get("properties")->get("events");
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->as_object().size(), 2u);
  EXPECT_EQ(*events->get("type"), json::Value("array"));
  EXPECT_NE(events->get("items"), nullptr);
}

TEST(ShippedSchema, EveryDeclaredCommandTypeHasABranch) {
  const json::Value& branches = *(*shipped().def("command"))->get("oneOf");
  ASSERT_EQ(branches.as_array().size(), 67u);
  for (const json::Value& b : branches.as_array()) {
    const std::string& type = b.get("properties")->get("type")->get("const")->as_string();
    json::Object cmd;
    cmd["type"] = json::Value(type);
    auto r = shipped().validate_def("command", json::Value(cmd));
    if (type == "select_objects") {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), (schema::SchemaError{"/", "missing required objects"}));
    } else {
      EXPECT_TRUE(r) << type << ": " << r.error().debug();
    }
  }
}

struct EnvelopeCase {
  const char* name;
  std::string text;
  const char* message;  // null: valid
  const char* pointer;
};

TEST(ShippedSchema, EnvelopeCorpus) {
  const std::string pitch = R"({"step":"C","octave":4,"alter":{"n":1,"d":1}})";
  const EnvelopeCase cases[] = {
      {"set_pitch", envelope(R"({"type":"set_pitch","pitch_id":"e1_p0","pitch":)" + pitch + "}"), nullptr, nullptr},
      {"select_objects", envelope(R"({"type":"select_objects","objects":[{"kind":"note","id":"e1"}]})"), nullptr, nullptr},
      {"set_duration", envelope(R"({"type":"set_duration","event_id":"e1","duration":{"n":1,"d":8},"policy":"replace_rests"})"),
       nullptr, nullptr},
      {"compact_history", envelope(R"({"type":"compact_history"})"), nullptr, nullptr},
      {"open member list", envelope(R"({"type":"transpose_events","event_ids":["e1"],"whatever":1})"), nullptr, nullptr},
      {"preview with token", envelope(R"({"type":"apply_preview","preview_id":"p"})", R"("preview_token":null,)"),
       nullptr, nullptr},
      {"source id", envelope(R"({"type":"set_title"})").replace(envelope("").find("\"source_digest\""), 0,
                                                                 R"("source_id":"scan-1",)"),
       nullptr, nullptr},
      {"u64 revision", envelope(R"({"type":"set_title"})").replace(envelope("").find("3,"), 1, "18446744073709551615"),
       nullptr, nullptr},
      // Refusals: message and pointer.
      {"missing provenance",
       R"({"schema_version":"1.0.0","command_id":"c","document_id":"d","base_revision":0,"mode":"apply","command":{"type":"set_title"}})",
       "missing required provenance", "/"},
      {"stranger member", envelope(R"({"type":"set_title"})", R"("foo":1,)"), "additional property", "/foo"},
      {"schema version", envelope(R"({"type":"set_title"})").replace(envelope("").find("1.0.0"), 5, "2.0.0"),
       "const mismatch", "/schema_version"},
      {"negative revision", envelope(R"({"type":"set_title"})").replace(envelope("").find("3,"), 1, "-1"),
       "minimum", "/base_revision"},
      {"fractional revision", envelope(R"({"type":"set_title"})").replace(envelope("").find("3,"), 1, "1.5"),
       "expected integer", "/base_revision"},
      {"huge revision", envelope(R"({"type":"set_title"})").replace(envelope("").find("3,"), 1, "99999999999999999999999"),
       "expected integer", "/base_revision"},
      {"mode", envelope(R"({"type":"set_title"})").replace(envelope("").find("\"apply\""), 7, "5"), "expected string",
       "/mode"},
      {"preview token", envelope(R"({"type":"set_title"})", R"("preview_token":5,)"), "expected null", "/preview_token"},
      {"digest", envelope(R"({"type":"set_title"})").replace(envelope("").find(kDigest), 64, std::string(64, 'A')),
       "pattern", "/provenance/source_digest"},
      {"not an object", envelope("5"), "expected object", "/command"},
      {"unknown type", envelope(R"({"type":"frobnicate"})"), "const mismatch", "/command/type"},
      {"no type", envelope(R"({"event_ids":[]})"), "missing required type", "/command"},
      {"stranger command member", envelope(R"({"type":"set_pitch","pitch_id":"e1_p0","colour":"red"})"),
       "additional property", "/command/colour"},
      {"selection kind", envelope(R"({"type":"select_objects","objects":[{"kind":"note","id":"a"},{"kind":"chord","id":"b"}]})"),
       "enum mismatch", "/command/objects/1/kind"},
      {"selection objects", envelope(R"({"type":"select_objects"})"), "missing required objects", "/command"},
  };
  for (const EnvelopeCase& c : cases) {
    auto r = shipped().validate_command_envelope(J(c.text));
    if (!c.message) {
      EXPECT_TRUE(r) << c.name << ": " << r.error().debug();
    } else if (r) {
      ADD_FAILURE() << c.name << " passed";
    } else {
      EXPECT_EQ(r.error(), (schema::SchemaError{c.pointer, c.message})) << c.name;
    }
  }
}

constexpr std::string_view kEvent =
    R"({"id":"e1","measure_id":"m1","voice_id":"v1","offset":{"n":0,"d":1},"duration":{"n":1,"d":4},"kind":"note",)"
    R"("pitches":[{"step":"C","octave":4,"alter":{"n":0,"d":1}}],)"
    R"("provenance":{"origin":"user_confirmed","source_digest":"aaaa"}})";

std::string slice(std::string_view events) {
  return std::string(R"({"schema_version":"1.0.0","document_id":"doc","revision":2,)"
                     R"("measures":[{"id":"m1","order":0,"duration":{"n":1,"d":1}}],)"
                     R"("assignments":[{"id":"a1","instrument":{"definition_id":"flute","display_name":"Flute",)"
                     R"("written_to_sounding":{"diatonic_steps":0,"semitones":0}}}],)"
                     R"("staffs":[{"id":"s1","assignment_id":"a1"}],"voices":[{"id":"v1","staff_id":"s1"}],)"
                     R"("layouts":[{"id":"layout_score","offsets":[]}],"reading_issues":[],)"
                     R"("original_provenance":{"origin":"user_confirmed","source_digest":")") +
         kDigest + R"("},"styles":null,"events":)" + std::string(events) + "}";
}

TEST(ShippedSchema, ScoreSlicesAndEvents) {
  EXPECT_TRUE(shipped().validate_score_slice(J(slice("[]"))));
  EXPECT_TRUE(shipped().validate_score_slice(J(slice("[" + std::string(kEvent) + "]"))));
  EXPECT_TRUE(shipped().validate_def("event", J(kEvent)));

  std::string no_provenance(kEvent);
  no_provenance.erase(no_provenance.find(",\"provenance\""));
  no_provenance += "}";
  auto r = shipped().validate_score_slice(J(slice("[" + std::string(kEvent) + "," + no_provenance + "]")));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/events/1", "missing required provenance"}));

  std::string zero_denominator(kEvent);
  zero_denominator.replace(zero_denominator.find(R"("d":4)"), 5, R"("d":0)");
  r = shipped().validate_def("event", J(zero_denominator));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/duration/d", "minimum"}));
}

TEST(ShippedSchema, QueriesAndAnswers) {
  EXPECT_TRUE(shipped().validate_def("query", J(R"({"kind":"caret","args":{},"revision":1,"schema_version":"1.0.0"})")));
  EXPECT_TRUE(shipped().validate_def("query", J(R"({"kind":"why","args":{"target":{}}})")));
  auto r = shipped().validate_def("query", J(R"({"kind":"bogus"})"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/kind", "enum mismatch"}));

  EXPECT_TRUE(shipped().validate_def(
      "query_answer", J(R"({"schema_version":"1.0.0","kind":"spans","valid":true,"revision":3,"result":{"spans":[
        {"object":{"kind":"slur","id":"s"},"id":"s","kind":"slur","start":{"event_id":"a","edge":"before"},
         "end":{"event_id":"b","edge":"after"},"args":{}}]}})")));
  r = shipped().validate_def("query_answer",
                             J(R"({"schema_version":"1.0.0","kind":"spans","valid":true,"revision":3,"result":{"spans":[{}]}})"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/result/spans/0", "missing required object"}));
  EXPECT_TRUE(shipped().validate_def(
      "query_answer", J(R"({"schema_version":"1.0.0","kind":"preview","valid":false,"revision":3,
                          "error":{"code":"preview_expired","message":"The preview expired."}})")));
  r = shipped().validate_def("query_answer", J(R"({"schema_version":"1.0.0","kind":"preview","valid":false,"revision":3})"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/", "missing required error"}));
  EXPECT_TRUE(shipped().validate_def(
      "query_answer", J(R"({"schema_version":"1.0.0","kind":"selection_state","valid":true,"revision":0,
                          "result":{"objects":[{"kind":"rest","id":"r"}],"event_ids":["r"],"passage":null}})")));
  EXPECT_TRUE(shipped().validate_def("typed_selection_inspector_args", J(R"({"objects":[{"kind":"tie","id":"t"}]})")));
}

TEST(ShippedSchema, RecordsOfTasksRecipesAndExports) {
  const std::string ref = R"({"digest":")" + kDigest +
                          R"(","media_type":"application/pdf","retrieval_handle":"/tmp/a.pdf","size_bytes":12})";
  EXPECT_TRUE(shipped().validate_def("artifact_ref", J(ref)));
  std::string task = R"({"id":"task_1","request_text":"make it louder","document_id":"doc","source_revision":4,)"
                     R"("scope":null,"policy_snapshot":null,"plan_version":"1","steps":[],"state":"Needs-choice",)"
                     R"("state_version":2,"created_utc":"2024-01-01T00:00:00Z","updated_utc":"2024-01-01T00:00:00Z",)"
                     R"("last_error":null,"result_refs":[)" + ref + R"(],"command_ids":["c1"],"provider_receipts":[]})";
  EXPECT_TRUE(shipped().validate_def("task_record", J(task)));
  task.replace(task.find("\"source_revision\":4"), 18, "\"source_revision\":-4");
  auto r = shipped().validate_def("task_record", J(task));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/source_revision", "minimum"}));

  EXPECT_TRUE(shipped().validate_def(
      "recipe", J(R"({"schema_version":"1.0.0","name":"louder","scope":"selection",
        "preconditions":[{"input":"input_1","requires":"resolves_to_live_object"}],
        "inputs":[{"name":"input_1","role":"events","many":true}],"outputs":[],
        "expected_outputs":[{"step":0,"status":"applied","affected_count":1}],
        "steps":[{"command":{"type":"set_marking","target_ids":[{"$input":"input_1"}]}}]})")));
  EXPECT_TRUE(shipped().validate_def("revision", J("0")));
  r = shipped().validate_def("revision", J("-1"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "minimum");
  EXPECT_TRUE(shipped().validate_def(
      "omr_delivery", J(R"({"status":"ready","source":{"digest":")" + kDigest + R"("},"pages":[{"id":1}],"regions":[]})")));
}

}  // namespace
