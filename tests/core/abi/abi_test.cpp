// The C interface's shared rules: fixed answers, buffers, the fault frame
// and poisoned handles, events, dispatch, the audition slot, the catalogue
// and the uniform refusal of what is not built yet.

// <cxxabi.h> names the runtime's namespace `abi` as well; GoogleTest only
// wants it to demangle type names, which these tests never print.
#define GTEST_HAS_CXXABI_H_ 0
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "abi/events.h"
#include "abi/handle.h"
#include "command/dispatch_road.h"
#include "json/reader.h"
#include "json/writer.h"
#include "qm_zudadava.h"

namespace {

// One answer taken out of the output buffer and freed.
struct Reply {
  int32_t status;
  std::string text;
};

Reply take(const std::function<int32_t(uint8_t**, size_t*)>& call) {
  uint8_t* out = nullptr;
  size_t len = 0;
  Reply r{call(&out, &len), {}};
  EXPECT_NE(out, nullptr);
  r.text.assign(reinterpret_cast<const char*>(out), len);
  qm_zudadava_buffer_free(out, len);
  return r;
}

struct Handle {
  QmZudadavaHandle* h = qm_zudadava_open();
  Handle() { EXPECT_NE(h, nullptr); }
  ~Handle() { qm_zudadava_close(h); }
};

std::string set_title(std::string_view id, std::uint64_t base, std::string_view title,
                      std::string_view document = "untitled") {
  return json::to_compact(command::envelope(
      id, document, base, "apply", json::Value(json::Object{{"type", "set_title"}, {"title", json::Value(title)}})));
}

Reply dispatch(QmZudadavaHandle* h, const std::string& envelope) {
  return take([&](uint8_t** o, size_t* n) {
    return qm_zudadava_dispatch(h, reinterpret_cast<const uint8_t*>(envelope.data()), envelope.size(), o, n);
  });
}

Reply drain(QmZudadavaHandle* h, uint64_t since) {
  return take([&](uint8_t** o, size_t* n) { return qm_zudadava_events_drain(h, since, o, n); });
}

json::Value parse(const std::string& text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

const std::string kNullHandle = R"({"ok":false,"error":"null handle"})";
const std::string kPoisoned = R"({"ok":false,"errors":[{"code":"internal_fault","message":"poisoned handle"}]})";
const std::string kFault = R"({"ok":false,"errors":[{"code":"internal_fault","message":"core panic"}]})";
const std::string kNullBuffer = R"({"error":"null buffer","ok":false})";

// Per-document calls, each given a handle.
using Call = std::function<int32_t(QmZudadavaHandle*, uint8_t**, size_t*)>;
const uint8_t kEmpty[] = "{}";
std::vector<std::pair<const char*, Call>> per_document_calls() {
  return {
      {"events_drain", [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_events_drain(h, 0, o, n); }},
      {"dispatch", [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_dispatch(h, kEmpty, 2, o, n); }},
      {"dispatch_published",
       [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_dispatch_published(h, kEmpty, 2, o, n); }},
      {"dispatch_commit", [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_dispatch_commit(h, o, n); }},
      {"audition_wait", [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_audition_wait(h, 0, o, n); }},
      {"snapshot", [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_snapshot(h, o, n); }},
      {"scene", [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_scene(h, nullptr, 0, o, n); }},
      {"playhead_position",
       [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_playhead_position(h, kEmpty, 2, 5, o, n); }},
      {"why_decision",
       [](QmZudadavaHandle* h, uint8_t** o, size_t* n) { return qm_zudadava_why_decision(h, kEmpty, 2, 1, o, n); }},
  };
}

TEST(AbiLife, VersionGenerationsAndNullTolerantFrees) {
  EXPECT_EQ(qm_zudadava_abi_version(), 1);
  EXPECT_EQ(qm_zudadava_content_generation(nullptr), 0u);
  qm_zudadava_close(nullptr);
  qm_zudadava_buffer_free(nullptr, 5);
  uint8_t byte = 0;
  qm_zudadava_buffer_free(&byte, 0);  // a zero length frees nothing
  qm_free_string(nullptr);

  Handle a;
  Handle b;
  EXPECT_GT(qm_zudadava_content_generation(a.h), 0u);
  EXPECT_GT(qm_zudadava_content_generation(b.h), qm_zudadava_content_generation(a.h));
}

TEST(AbiLife, OpenWithoutTheSchemaIsNull) {
  const char* before = std::getenv("QUILLMARK_PRODUCT_DIR");
  const std::string saved = before ? before : "";
  setenv("QUILLMARK_PRODUCT_DIR", "/nonexistent/quillmark-product", 1);
  EXPECT_EQ(qm_zudadava_open(), nullptr);
  if (before) setenv("QUILLMARK_PRODUCT_DIR", saved.c_str(), 1);
  else unsetenv("QUILLMARK_PRODUCT_DIR");
  Handle h;
}

TEST(AbiFrame, NullHandleAnswersTheFixedObject) {
  ASSERT_EQ(kNullHandle.size(), 34u);
  for (const auto& [name, call] : per_document_calls()) {
    Reply r = take([&](uint8_t** o, size_t* n) { return call(nullptr, o, n); });
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.text, kNullHandle) << name;
  }
  EXPECT_EQ(qm_zudadava_audition_arm(nullptr), 1);
}

TEST(AbiFrame, NullInputAndOutputSlots) {
  Handle h;
  for (auto fn : {qm_zudadava_dispatch, qm_zudadava_dispatch_published}) {
    Reply r = take([&](uint8_t** o, size_t* n) { return fn(h.h, nullptr, 12, o, n); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.text, kNullBuffer);
  }
  // Either slot may be left out: the status stays, the other slot is written.
  size_t len = 0;
  EXPECT_EQ(qm_zudadava_events_drain(h.h, 0, nullptr, &len), 0);
  EXPECT_EQ(len, std::string(R"({"events":[]})").size());
  uint8_t* out = nullptr;
  EXPECT_EQ(qm_zudadava_dispatch(h.h, nullptr, 0, &out, nullptr), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), kNullBuffer.size()), kNullBuffer);
  qm_zudadava_buffer_free(out, kNullBuffer.size());
  EXPECT_EQ(qm_zudadava_dispatch(h.h, nullptr, 0, nullptr, nullptr), 1);
}

TEST(AbiFrame, MalformedEnvelopesAreRefusalsNotFaults) {
  Handle h;
  struct Case {
    std::string bytes;
    std::string expected_prefix;
  };
  const Case cases[] = {
      {"\xff\xfe{}", R"({"errors":[{"code":"schema_invalid","message":"utf8"}],"ok":false})"},
      {"{\"a\":", R"({"errors":[{"code":"schema_invalid","message":")"},
      {"", R"({"errors":[{"code":"schema_invalid","message":")"},
  };
  for (const Case& c : cases) {
    Reply r = dispatch(h.h, c.bytes);
    EXPECT_EQ(r.status, 1) << c.bytes;
    EXPECT_EQ(r.text.substr(0, c.expected_prefix.size()), c.expected_prefix) << r.text;
  }
  // Megabytes: a deep nest is refused, a huge title is an ordinary command.
  EXPECT_EQ(dispatch(h.h, std::string(2'000'000, '[')).status, 1);
  EXPECT_EQ(dispatch(h.h, set_title("big", 0, std::string(3'000'000, 'x'))).status, 0);
  // The parser names where it stopped.
  EXPECT_NE(dispatch(h.h, "{\"a\":").text.find("line 1"), std::string::npos);
  // JSON that is no envelope goes to the dispatcher, which refuses it.
  Reply r = dispatch(h.h, "[1,2]");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(parse(r.text).get("ok")->as_bool(), false);
  EXPECT_FALSE(h.h->poisoned.load());
  EXPECT_EQ(dispatch(h.h, set_title("c1", 1, "Sonata")).status, 0);
}

TEST(AbiFrame, FaultPoisonsOnlyItsHandle) {
  ASSERT_EQ(kFault.size(), 72u);
  ASSERT_EQ(kPoisoned.size(), 77u);
  // Each point faults once inside the named step; the handle answers the
  // fault once, the poisoned object ever after.
  for (const char* point : {"dispatch", "commit_step", "push_event", "drain_events"}) {
    Handle broken;
    Handle healthy;
    abi::testing::fail_next(point);
    Reply first = std::string(point) == "drain_events" ? drain(broken.h, 0) : dispatch(broken.h, set_title("c1", 0, "X"));
    abi::testing::clear();
    EXPECT_EQ(first.status, -1) << point;
    EXPECT_EQ(first.text, kFault) << point;
    for (const auto& [name, call] : per_document_calls()) {
      Reply r = take([&](uint8_t** o, size_t* n) { return call(broken.h, o, n); });
      EXPECT_EQ(r.status, -1) << point << " " << name;
      EXPECT_EQ(r.text, kPoisoned) << point << " " << name;
    }
    EXPECT_GT(qm_zudadava_content_generation(broken.h), 0u);
    EXPECT_EQ(qm_zudadava_audition_arm(broken.h), 0);
    Reply fine = dispatch(healthy.h, set_title("c1", 0, "Y"));
    EXPECT_EQ(fine.status, 0) << point;
    EXPECT_EQ(parse(fine.text).get("status")->as_string(), "applied");
  }
}

TEST(AbiFrame, FaultUnderTheDocumentLockMarksTheLock) {
  Handle h;
  abi::testing::fail_next("dispatch");
  EXPECT_EQ(dispatch(h.h, set_title("c1", 0, "X")).status, -1);
  EXPECT_TRUE(h.h->document.poisoned());
  EXPECT_TRUE(h.h->chord_realizations.poisoned());
  EXPECT_FALSE(h.h->events.poisoned());
  // A poisoned lock met later is a fault of its own.
  EXPECT_THROW(abi::document_snapshot(*h.h), abi::PoisonedLock);
}

TEST(AbiResults, ResultWriterAndCString) {
  EXPECT_EQ(abi::json_result(json::Value(json::Object{{"status", "x"}}), true), R"({"ok":true,"status":"x"})");
  EXPECT_EQ(abi::json_result(json::Value(json::Object{{"ok", false}}), true), R"({"ok":false})");
  EXPECT_EQ(abi::json_result(json::Value(json::Array{}), true), "[]");
  char* text = abi::qm_cstring_json(json::Value(json::Object{{"b", 1}, {"a", "x"}}));
  EXPECT_STREQ(text, R"({"a":"x","b":1})");
  qm_free_string(text);
}

TEST(AbiDispatch, AppliedEditQueuesItsEventAndFreshGeneration) {
  Handle h;
  const uint64_t before = qm_zudadava_content_generation(h.h);
  Reply r = dispatch(h.h, set_title("c1", 0, "Sonata"));
  ASSERT_EQ(r.status, 0) << r.text;
  json::Value result = parse(r.text);
  EXPECT_EQ(result.get("ok")->as_bool(), true);
  EXPECT_EQ(result.get("scene_refresh")->as_string(), "pending");
  EXPECT_GT(qm_zudadava_content_generation(h.h), before);
  EXPECT_EQ(abi::document_snapshot(*h.h)->title, "Sonata");
  const uint64_t revision = result.get("current_revision")->as_unsigned();
  std::string ids = json::to_compact(*result.get("affected_ids"));

  const std::string expected = R"({"events":[{"ids":)" + ids + R"(,"kind":"document_changed","revision":)" +
                               std::to_string(revision) + R"(,"schema_version":"1.0.0","sequence":1,"task_id":null}]})";
  EXPECT_EQ(drain(h.h, 0).text, expected);
  EXPECT_EQ(drain(h.h, 0).text, expected);  // draining removes nothing
  EXPECT_EQ(drain(h.h, 1).text, R"({"events":[]})");
  EXPECT_EQ(drain(h.h, UINT64_MAX).text, R"({"events":[]})");
  EXPECT_TRUE(h.h->pending_before.take()->has_value());
}

TEST(AbiDispatch, RefusedCommandTakesAGenerationButQueuesNothing) {
  Handle h;
  const uint64_t before = qm_zudadava_content_generation(h.h);
  Reply r = dispatch(h.h, set_title("c1", 7, "Stale"));
  ASSERT_EQ(r.status, 0) << r.text;
  json::Value result = parse(r.text);
  EXPECT_EQ(result.get("ok")->as_bool(), false);
  EXPECT_EQ(result.get("scene_refresh"), nullptr);
  EXPECT_GT(qm_zudadava_content_generation(h.h), before);
  EXPECT_EQ(drain(h.h, 0).text, R"({"events":[]})");
  EXPECT_FALSE(h.h->pending_before.take()->has_value());
}

TEST(AbiDispatch, NothingOwedToCommit) {
  Handle h;
  const std::string expected =
      R"({"errors":[{"code":"no_commit_owed","message":"no published dispatch awaits its commit"}],"ok":false})";
  for (int k = 0; k < 2; ++k) {
    Reply r = take([&](uint8_t** o, size_t* n) { return qm_zudadava_dispatch_commit(h.h, o, n); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.text, expected);
  }
  // Published without an armed slot is a plain dispatch.
  std::string env = set_title("c1", 0, "P");
  Reply p = take([&](uint8_t** o, size_t* n) {
    return qm_zudadava_dispatch_published(h.h, reinterpret_cast<const uint8_t*>(env.data()), env.size(), o, n);
  });
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(parse(p.text).get("status")->as_string(), "applied");
}

TEST(AbiEvents, DispatchNotices) {
  struct Case {
    const char* command;
    const char* result;
    std::vector<std::string> tasks;
    const char* kinds;
  };
  const Case cases[] = {
      {R"({"type":"set_title"})", R"({"status":"applied","current_revision":3,"affected_ids":["doc",4]})", {},
       "document_changed:3:[doc]:-"},
      {R"({"type":"save_document"})", R"({"status":"applied","current_revision":3,"affected_ids":[]})", {},
       "save_finished:3:[]:-"},
      {R"({"type":"verify_published_save"})", R"({"status":"applied","current_revision":2})", {},
       "save_finished:2:[]:-"},
      {R"({"type":"advance_task"})", R"({"status":"applied","current_revision":5,"affected_ids":["t1"]})", {"t1"},
       "task_changed:5:[t1]:t1"},
      {R"({"type":"x"})", R"({"status":"rejected","current_revision":-1,"affected_ids":[]})", {"t1", "t2"},
       "task_changed:0:[t1]:t1 task_changed:0:[t2]:t2"},
      {"null", R"({"status":"applied","current_revision":1,"affected_ids":["e1","t1"]})", {"t1"},
       "document_changed:1:[e1,t1]:- task_changed:1:[t1]:t1"},
  };
  for (const Case& c : cases) {
    Handle h;
    abi::push_dispatch_notices(*h.h, parse(c.command), parse(c.result), c.tasks);
    std::string got;
    for (const abi::Notice& n : *h.h->events.take()) {
      if (!got.empty()) got += ' ';
      got += n.kind + ":" + std::to_string(n.revision) + ":[";
      for (std::size_t k = 0; k < n.ids.size(); ++k) got += (k ? "," : "") + n.ids[k];
      got += "]:" + n.task_id.value_or("-");
    }
    EXPECT_EQ(got, c.kinds) << c.result;
    EXPECT_EQ(h.h->event_sequence.load(), h.h->events.take()->size());
  }
}

TEST(AbiAudition, WaitArmAndDone) {
  Handle h;
  const std::string none = R"({"audition":null,"ok":true})";
  EXPECT_EQ(take([&](uint8_t** o, size_t* n) { return qm_zudadava_audition_wait(h.h, 10000, o, n); }).text, none);

  // An armed dispatch that leaves no audition ends the slot as done, waking
  // the waiter long before its time-out.
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  const auto start = std::chrono::steady_clock::now();
  std::thread worker([&] { dispatch(h.h, set_title("c1", 5, "stale")); });
  Reply r = take([&](uint8_t** o, size_t* n) { return qm_zudadava_audition_wait(h.h, 20000, o, n); });
  worker.join();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, none);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(h.h->audition->slot.take()->state, abi::AuditionSlot::State::Idle);

  // A time-out of 0 answers at once and disarms.
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  EXPECT_EQ(take([&](uint8_t** o, size_t* n) { return qm_zudadava_audition_wait(h.h, 0, o, n); }).text, none);
  EXPECT_EQ(h.h->audition->slot.take()->state, abi::AuditionSlot::State::Idle);
}

TEST(AbiCatalogue, InventoryAndDeclaredTypes) {
  Reply inventory = take([](uint8_t** o, size_t* n) { return qm_zudadava_command_inventory(o, n); });
  EXPECT_EQ(inventory.status, 0);
  EXPECT_EQ(inventory.text, R"({"ok":true,"rows":[]})");

  Reply types = take([](uint8_t** o, size_t* n) { return qm_zudadava_declared_command_types(o, n); });
  EXPECT_EQ(types.status, 0);
  EXPECT_EQ(types.text.rfind(R"({"ok":true,"types":["transpose_events",)", 0), 0u);
  const json::Value answer = parse(types.text);
  const json::Array& names = answer.get("types")->as_array();
  EXPECT_EQ(names.size(), 230u);
  EXPECT_EQ(names.back().as_string(), "restore_scoped_version");
}

TEST(AbiNotBuilt, UniformRefusals) {
  Handle h;
  Reply scene = take([&](uint8_t** o, size_t* n) { return qm_zudadava_scene(h.h, nullptr, 0, o, n); });
  EXPECT_EQ(scene.status, 1);
  EXPECT_EQ(scene.text,
            R"({"errors":[{"code":"unsupported_command","message":"qm_zudadava_scene is not built yet"}],"ok":false})");
  Reply help = take([](uint8_t** o, size_t* n) { return qm_zudadava_help_for(kEmpty, 2, o, n); });
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(help.text,
            R"({"errors":[{"code":"unsupported_command","message":"qm_zudadava_help_for is not built yet"}],"ok":false})");

  char* mei = qm_export_mei_json("{}");
  EXPECT_STREQ(mei, R"({"error":"qm_export_mei_json is not built yet","ok":false})");
  qm_free_string(mei);
  char* proof = qm_zudadava_proofread_against(nullptr, nullptr);
  EXPECT_STREQ(proof, R"({"error":"qm_zudadava_proofread_against is not built yet","ok":false})");
  qm_free_string(proof);

  QmOnlineAligner* follower = reinterpret_cast<QmOnlineAligner*>(&h);
  EXPECT_EQ(qm_zudadava_audio_align_online_new(kEmpty, 2, &follower, 0.01), 1);
  EXPECT_EQ(follower, nullptr);
  EXPECT_EQ(qm_zudadava_audio_align_online_new(kEmpty, 2, nullptr, 0.01), 1);
  QmPageTurner* turner = reinterpret_cast<QmPageTurner*>(&h);
  EXPECT_EQ(qm_zudadava_page_turner_new(kEmpty, 2, kEmpty, 2, &turner, 1.0), 1);
  EXPECT_EQ(turner, nullptr);
  const std::string null_handle = R"({"error":"null handle","ok":false})";
  EXPECT_EQ(take([](uint8_t** o, size_t* n) {
              return qm_zudadava_audio_align_online_step(nullptr, nullptr, o, n, 0.0, 0.0f);
            }).text,
            null_handle);
  EXPECT_EQ(take([](uint8_t** o, size_t* n) {
              return qm_zudadava_page_turner_update(nullptr, nullptr, 0, o, n, 0.0);
            }).text,
            null_handle);
  qm_zudadava_audio_align_online_free(nullptr);
  qm_zudadava_page_turner_free(nullptr);
}

TEST(AbiConcurrency, HandlesOnThreadsMatchTheSameCallsInTurn) {
  constexpr int kThreads = 6;
  constexpr int kEdits = 20;
  auto run = [](QmZudadavaHandle* h, int thread) {
    for (int k = 0; k < kEdits; ++k)
      dispatch(h, set_title("c" + std::to_string(k), k, "t" + std::to_string(thread) + "-" + std::to_string(k)));
    return drain(h, 0).text;
  };
  std::vector<QmZudadavaHandle*> handles;
  for (int t = 0; t < kThreads; ++t) handles.push_back(qm_zudadava_open());
  std::vector<std::string> parallel(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { parallel[t] = run(handles[t], t); });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    QmZudadavaHandle* alone = qm_zudadava_open();
    EXPECT_EQ(parallel[t], run(alone, t));
    EXPECT_EQ(abi::document_snapshot(*alone)->title, abi::document_snapshot(*handles[t])->title);
    qm_zudadava_close(alone);
    qm_zudadava_close(handles[t]);
  }
}

}  // namespace

namespace {

std::string query_envelope(const std::string& members, const std::string& command) {
  std::string out = "{\"command\":" + command;
  if (!members.empty()) out += "," + members;
  return out + "}";
}

const std::string kQueryMembers =
    R"("base_revision":0,"command_id":"q1","document_id":"untitled","mode":"preview",)"
    R"("provenance":{"origin":"user_confirmed","source_digest":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},)"
    R"("schema_version":"1.0.0")";

std::string with(std::string members, const std::string& from, const std::string& to) {
  members.replace(members.find(from), from.size(), to);
  return members;
}

TEST(AbiQuery, EnvelopeChecksInOrder) {
  Handle h;
  const std::string caret = R"({"type":"query","kind":"caret","args":{}})";
  struct Case {
    std::string envelope;
    const char* status;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {query_envelope("", caret), "rejected", "schema_invalid", "missing schema_version"},
      {query_envelope(R"("foo":1)", caret), "rejected", "schema_invalid", "additional property /foo"},
      {query_envelope(kQueryMembers, R"({"type":"query","kind":"caret","bogus":1})"), "rejected", "schema_invalid",
       "query has no member `bogus`"},
      {query_envelope(with(kQueryMembers, R"("q1")", R"("")"), caret), "rejected", "schema_invalid",
       "missing command_id"},
      {query_envelope(with(kQueryMembers, "\"mode\":\"preview\"", "\"mode\":\"dry\""), caret), "rejected",
       "schema_invalid", "invalid mode"},
      {query_envelope(with(kQueryMembers, "\"base_revision\":0", "\"base_revision\":4"), caret), "conflict",
       "revision_conflict", "base revision 4 does not match current revision 0"},
      {query_envelope(with(kQueryMembers, "\"document_id\":\"untitled\"", "\"document_id\":\"other\""), caret),
       "rejected", "missing_target", "document other does not match untitled"},
      {query_envelope(kQueryMembers, R"({"type":"query","kind":"caret","args":{"at":{"n":1,"d":0}}})"), "rejected",
       "schema_invalid", "malformed denominator at /command/args/at/d"},
  };
  for (const Case& c : cases) {
    Reply r = dispatch(h.h, c.envelope);
    ASSERT_EQ(r.status, 0) << r.text;
    json::Value v = parse(r.text);
    EXPECT_EQ(v.get("status")->as_string(), c.status) << r.text;
    EXPECT_EQ(v.get("ok")->as_bool(), false);
    EXPECT_EQ(v.get("command_digest")->as_string().size(), 64u);
    const json::Value& error = v.get("errors")->as_array().front();
    EXPECT_EQ(error.get("code")->as_string(), c.code) << r.text;
    EXPECT_EQ(error.get("message")->as_string(), c.message) << r.text;
  }
}

TEST(AbiQuery, PassingQueryReachesTheRouter) {
  Handle h;
  for (const char* mode : {"preview", "apply"}) {
    Reply r = dispatch(h.h, query_envelope(with(kQueryMembers, "\"mode\":\"preview\"", std::string("\"mode\":\"") + mode + "\""),
                                           R"({"type":"query","kind":"no_such_kind","args":{}})"));
    ASSERT_EQ(r.status, 0) << r.text;
    json::Value v = parse(r.text);
    EXPECT_EQ(v.get("status")->as_string(), "no_op") << r.text;
    EXPECT_EQ(v.get("ok")->as_bool(), true);
    const json::Value* answer = v.get("answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->get("valid")->as_bool(), false);
    EXPECT_EQ(answer->get("kind")->as_string(), "no_such_kind");
    EXPECT_EQ(answer->get("error")->get("code")->as_string(), "unsupported_command") << r.text;
    EXPECT_EQ(answer->get("error")->get("message")->as_string(), "unknown query kind no_such_kind");
  }
  // The router's own revision check names both revisions.
  Reply stale = dispatch(h.h, query_envelope(kQueryMembers, R"({"type":"query","kind":"caret","args":{},"revision":3})"));
  EXPECT_EQ(parse(stale.text).get("answer")->get("error")->get("code")->as_string(), "revision_conflict") << stale.text;
  // A command id the document holds a receipt for is a collision, and the
  // receipt's own envelope gets the stored result back.
  const std::string edit = set_title("q1", 0, "Receipt");
  const std::string stored = dispatch(h.h, edit).text;
  Reply reused = dispatch(h.h, query_envelope(with(kQueryMembers, "\"base_revision\":0", "\"base_revision\":1"),
                                              R"({"type":"query","kind":"caret","args":{}})"));
  EXPECT_NE(reused.text.find("command id reused with a different payload"), std::string::npos) << reused.text;
  // A query changes nothing: no generation, no event.
  const uint64_t generation = qm_zudadava_content_generation(h.h);
  dispatch(h.h, query_envelope(kQueryMembers, R"({"type":"query","kind":"caret","args":{}})"));
  EXPECT_EQ(qm_zudadava_content_generation(h.h), generation);
  EXPECT_EQ(drain(h.h, 0).text, R"({"events":[{"ids":["untitled"],"kind":"document_changed","revision":1,)"
                                R"("schema_version":"1.0.0","sequence":1,"task_id":null}]})");
}

}  // namespace

#include "model/score_slice.h"

namespace {

Reply load(QmZudadavaHandle* h, const std::string& bytes) {
  return take([&](uint8_t** o, size_t* n) {
    return qm_zudadava_load_slice(h, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), o, n);
  });
}

std::string slice_of(std::string_view id, std::uint64_t revision) {
  model::Document doc = model::Document::make(id);
  doc.revision = revision;
  return json::to_compact(model::to_score_slice(doc));
}

TEST(AbiLoadSlice, LoadsReplaceTheDocumentAndQueueResync) {
  Handle h;
  const uint64_t generation = qm_zudadava_content_generation(h.h);
  for (int k = 0; k < 2; ++k) {
    Reply r = load(h.h, slice_of("slice-doc", 7 - k));
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text, R"({"ok":true,"status":"loaded"})");
  }
  EXPECT_EQ(abi::document_snapshot(*h.h)->document_id, "slice-doc");
  EXPECT_EQ(abi::document_snapshot(*h.h)->revision, 6u);
  EXPECT_GT(qm_zudadava_content_generation(h.h), generation);
  EXPECT_EQ(drain(h.h, 0).text,
            R"({"events":[{"ids":[],"kind":"resync_required","revision":7,"schema_version":"1.0.0","sequence":1,)"
            R"("task_id":null},{"ids":[],"kind":"resync_required","revision":6,"schema_version":"1.0.0",)"
            R"("sequence":2,"task_id":null}]})");
}

TEST(AbiLoadSlice, RefusalsLeaveTheHandleAlone) {
  Handle h;
  std::string no_id = slice_of("x", 0);
  no_id.replace(no_id.find("\"document_id\":\"x\","), std::string("\"document_id\":\"x\",").size(), "");
  struct Case {
    std::string bytes;
    const char* expected_prefix;
  };
  const Case cases[] = {
      {std::string("{\"a\":\"\xc3"), R"({"errors":[{"code":"schema_invalid","message":"utf8"}],"ok":false})"},
      {"", R"({"errors":[{"code":"schema_invalid","message":")"},
      {"[]", R"({"errors":[{"code":"schema_invalid","message":")"},
      {no_id, R"({"errors":[{"code":"schema_invalid","message":")"},
  };
  const uint64_t generation = qm_zudadava_content_generation(h.h);
  for (const Case& c : cases) {
    Reply r = load(h.h, c.bytes);
    EXPECT_EQ(r.status, 1) << c.bytes.substr(0, 40);
    EXPECT_EQ(r.text.rfind(c.expected_prefix, 0), 0u) << r.text;
  }
  // The schema's refusals name where the slice failed.
  EXPECT_NE(load(h.h, "[]").text.find("\"pointer\":"), std::string::npos);
  EXPECT_EQ(load(h.h, "[]").text.find("line "), std::string::npos);
  Reply null_slice = take([&](uint8_t** o, size_t* n) { return qm_zudadava_load_slice(h.h, nullptr, 9, o, n); });
  EXPECT_EQ(null_slice.status, 1);
  EXPECT_EQ(null_slice.text, kNullBuffer);
  EXPECT_EQ(qm_zudadava_content_generation(h.h), generation);
  EXPECT_EQ(abi::document_snapshot(*h.h)->document_id, "untitled");
  EXPECT_EQ(drain(h.h, 0).text, R"({"events":[]})");
  EXPECT_FALSE(h.h->poisoned.load());

  abi::testing::fail_next("load_slice");
  EXPECT_EQ(load(h.h, slice_of("y", 0)).text, kFault);
  EXPECT_EQ(load(h.h, slice_of("y", 0)).text, kPoisoned);
}

}  // namespace

namespace {

TEST(AbiAudition, ArmedAppliedEditEndsDoneWithoutPlaybackEvents) {
  // The armed road runs the pre-commit hook; with no playback plan there is
  // no audition to leave, so the slot ends done and the waiter gets null.
  Handle h;
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  Reply r = dispatch(h.h, set_title("c1", 0, "Armed"));
  EXPECT_EQ(parse(r.text).get("status")->as_string(), "applied");
  EXPECT_EQ(h.h->audition->slot.take()->state, abi::AuditionSlot::State::Done);
  EXPECT_EQ(take([&](uint8_t** o, size_t* n) { return qm_zudadava_audition_wait(h.h, 5000, o, n); }).text,
            R"({"audition":null,"ok":true})");
  EXPECT_EQ(drain(h.h, 0).text.find("document_changed") != std::string::npos, true);
}

TEST(AbiConcurrency, QueriesWhileCommandsRunOnOneHandle) {
  Handle h;
  constexpr int kEdits = 40;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 0; k < kEdits; ++k) EXPECT_EQ(dispatch(h.h, set_title("c" + std::to_string(k), k, std::to_string(k))).status, 0);
    done = true;
  });
  int queries = 0;
  while (!done || queries < 5) {
    Reply r = dispatch(h.h, query_envelope(with(kQueryMembers, R"("q1")", "\"q" + std::to_string(queries) + "\""),
                                           R"({"type":"query","kind":"caret","args":{}})"));
    EXPECT_EQ(r.status, 0);
    ++queries;
  }
  writer.join();
  EXPECT_FALSE(h.h->poisoned.load());
  EXPECT_EQ(abi::document_snapshot(*h.h)->revision, static_cast<std::uint64_t>(kEdits));
  EXPECT_EQ(h.h->event_sequence.load(), static_cast<std::uint64_t>(kEdits));
}

}  // namespace

#include "command/route_table.h"
#include "persist_store/held_store.h"
#include "persist_store/reopen.h"
#include "persist_store/working_store.h"
#include "support/scoped_route.h"
#include "support/temp_folder.h"

namespace {

// A bound working store in a fresh folder and a note-entry key that
// retitles, so the deferred road has an edit to carry.
class AbiOwedCommit : public ::testing::Test {
 protected:
  void SetUp() override { *h.h->store_path.take() = store.native(); }
  void TearDown() override { persist::release_working_store(store.native()); }

  // The revision of the last commit into the store; none before the first.
  std::optional<std::uint64_t> committed_revision() const {
    if (!std::filesystem::exists(store)) return std::nullopt;
    auto stored = persist::load_working_store(store.native());
    EXPECT_TRUE(stored) << stored.error();
    return stored ? std::optional(stored->revision) : std::nullopt;
  }
  std::string key(std::string_view id, std::uint64_t base, std::string_view k) {
    return json::to_compact(command::envelope(id, "untitled", base, "apply",
                                              json::Value(json::Object{{"type", "note_entry_key"}, {"key", json::Value(k)}})));
  }
  Reply published(const std::string& env) {
    return take([&](uint8_t** o, size_t* n) {
      return qm_zudadava_dispatch_published(h.h, reinterpret_cast<const uint8_t*>(env.data()), env.size(), o, n);
    });
  }
  Reply commit() { return take([&](uint8_t** o, size_t* n) { return qm_zudadava_dispatch_commit(h.h, o, n); }); }

  test_support::TempFolder folder;
  const std::filesystem::path store = folder / "store.sqlite";
  Handle h;
  test_support::ScopedRoute route{"note_entry_key",
                                  command::make_route<command::CallForm::DocumentCommand>(
                                      [](model::Document& d, const json::Value& c) -> command::Outcome {
                                        d.title = c.get("key")->as_string();
                                        return command::Applied{"applied", {"untitled"}};
                                      })};
};

TEST_F(AbiOwedCommit, PublishedKeyLeavesItsCommitOwed) {
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  Reply owed = published(key("k1", 0, "c"));
  ASSERT_EQ(owed.status, 2) << owed.text;
  EXPECT_EQ(owed.text, R"({"ok":true,"status":"commit_owed"})");
  EXPECT_EQ(abi::document_snapshot(*h.h)->title, "c");  // in memory already
  EXPECT_EQ(committed_revision(), std::nullopt);
  EXPECT_EQ(drain(h.h, 0).text, R"({"events":[]})");

  Reply settled = commit();
  ASSERT_EQ(settled.status, 0) << settled.text;
  EXPECT_EQ(parse(settled.text).get("status")->as_string(), "applied");
  EXPECT_EQ(committed_revision(), 1u);
  EXPECT_NE(drain(h.h, 0).text.find("document_changed"), std::string::npos);
  EXPECT_EQ(commit().status, 1);  // nothing owed any more
}

TEST_F(AbiOwedCommit, CloseDiscardsAnOwedCommitUnrun) {
  QmZudadavaHandle* other = qm_zudadava_open();
  const std::filesystem::path other_store = folder / "other.sqlite";
  *other->store_path.take() = other_store.native();
  ASSERT_EQ(qm_zudadava_audition_arm(other), 0);
  const std::string env = key("k1", 0, "z");
  uint8_t* out = nullptr;
  size_t len = 0;
  ASSERT_EQ(qm_zudadava_dispatch_published(other, reinterpret_cast<const uint8_t*>(env.data()), env.size(), &out, &len), 2);
  qm_zudadava_buffer_free(out, len);
  qm_zudadava_close(other);
  EXPECT_FALSE(std::filesystem::exists(other_store));
}

TEST_F(AbiOwedCommit, FailedDeferredCommitRollsBack) {
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  ASSERT_EQ(published(key("k1", 0, "d")).status, 2);
  persist::fail_next_working_store_commit();
  Reply failed = commit();
  ASSERT_EQ(failed.status, 1) << failed.text;
  json::Value v = parse(failed.text);
  EXPECT_EQ(v.get("status")->as_string(), "failed");
  EXPECT_EQ(v.get("ok")->as_bool(), false);
  EXPECT_EQ(v.get("current_revision")->as_unsigned(), 0u);
  EXPECT_EQ(v.get("command_digest")->as_string().size(), 64u);
  const json::Value& error = v.get("errors")->as_array().front();
  EXPECT_EQ(error.get("code")->as_string(), "storage_failure");
  EXPECT_EQ(error.get("message")->as_string(), "commit working store: injected fault");
  EXPECT_EQ(abi::document_snapshot(*h.h)->title, "");
  EXPECT_EQ(abi::document_snapshot(*h.h)->revision, 0u);
  EXPECT_EQ(drain(h.h, 0).text, R"({"events":[]})");
}

TEST_F(AbiOwedCommit, NextCommandSettlesTheOwedCommitAndQueriesDoNot) {
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  ASSERT_EQ(published(key("k1", 0, "e")).status, 2);
  dispatch(h.h, query_envelope(with(kQueryMembers, "\"base_revision\":0", "\"base_revision\":1"),
                               R"({"type":"query","kind":"caret","args":{}})"));
  EXPECT_EQ(committed_revision(), std::nullopt);
  Reply next = dispatch(h.h, set_title("t1", 1, "After"));
  EXPECT_EQ(parse(next.text).get("status")->as_string(), "applied") << next.text;
  // The owed commit, then the title's own.
  EXPECT_EQ(committed_revision(), 2u);
  EXPECT_EQ(commit().status, 1);
}

TEST_F(AbiOwedCommit, UnpublishedOrUnarmedKeysCommitAtOnce) {
  Reply plain = dispatch(h.h, key("k1", 0, "f"));
  EXPECT_EQ(plain.status, 0) << plain.text;
  ASSERT_EQ(qm_zudadava_audition_arm(h.h), 0);
  Reply armed = dispatch(h.h, key("k2", 1, "g"));
  EXPECT_EQ(armed.status, 0) << armed.text;
  EXPECT_EQ(committed_revision(), 2u);
  EXPECT_EQ(commit().status, 1);
}

TEST_F(AbiOwedCommit, DispatcherCommitFailureIsStatusOneWithoutEvents) {
  persist::fail_next_working_store_commit();
  Reply r = dispatch(h.h, set_title("t1", 0, "X"));
  EXPECT_EQ(r.status, 1) << r.text;
  EXPECT_EQ(parse(r.text).get("status")->as_string(), "failed");
  EXPECT_EQ(drain(h.h, 0).text, R"({"events":[]})");
  EXPECT_FALSE(h.h->poisoned.load());
}

}  // namespace

namespace {

TEST(AbiDispatch, AppliedSelectionKeepsGenerationAndScenes) {
  Handle h;
  test_support::ScopedRoute route{"select_events", command::make_route<command::CallForm::DocumentCommand>(
                                                       [](model::Document&, const json::Value&) -> command::Outcome {
                                                         return command::Applied{"applied", {}};
                                                       })};
  *h.h->scene_memo.take() = abi::SceneMemo{"untitled", 0, std::make_shared<abi::Rendered>()};
  const uint64_t generation = qm_zudadava_content_generation(h.h);
  const std::string env = json::to_compact(command::envelope(
      "s1", "untitled", 0, "apply",
      json::Value(json::Object{{"type", "select_events"}, {"event_ids", json::Value(json::Array{})}})));
  Reply r = dispatch(h.h, env);
  json::Value v = parse(r.text);
  ASSERT_EQ(v.get("status")->as_string(), "applied") << r.text;
  EXPECT_EQ(v.get("scene_refresh"), nullptr);
  EXPECT_EQ(qm_zudadava_content_generation(h.h), generation);
  EXPECT_TRUE(h.h->scene_memo.take()->has_value());
  EXPECT_FALSE(h.h->pending_before.take()->has_value());
  // Any other command empties the memo.
  dispatch(h.h, set_title("t1", v.get("current_revision")->as_unsigned(), "X"));
  EXPECT_FALSE(h.h->scene_memo.take()->has_value());
}

}  // namespace

namespace {

TEST(AbiFrame, HandlerThatThrowsPoisonsTheHandle) {
  Handle broken;
  Handle healthy;
  test_support::ScopedRoute route{"set_composer", command::make_route<command::CallForm::DocumentCommand>(
                                                      [](model::Document&, const json::Value&) -> command::Outcome {
                                                        throw std::logic_error("handler invariant");
                                                      })};
  const std::string env = json::to_compact(command::envelope(
      "x1", "untitled", 0, "apply", json::Value(json::Object{{"type", "set_composer"}, {"composer", "C"}})));
  Reply r = dispatch(broken.h, env);
  EXPECT_EQ(r.status, -1) << r.text;
  EXPECT_EQ(r.text, kFault);
  EXPECT_TRUE(broken.h->document.poisoned());
  EXPECT_EQ(dispatch(broken.h, set_title("t1", 0, "X")).text, kPoisoned);
  EXPECT_EQ(dispatch(healthy.h, set_title("t1", 0, "X")).status, 0);
}

}  // namespace

namespace {

TEST(AbiBinding, DetachAnswersTheSameWhetherBoundOrNot) {
  Handle h;
  dispatch(h.h, set_title("t1", 0, "X"));
  *h.h->store_path.take() = std::string("/tmp/abi-detach");
  const uint64_t generation = qm_zudadava_content_generation(h.h);
  const std::string expected = R"({"document_id":"untitled","ok":true,"revision":1,"status":"working_store_detached"})";
  for (int k = 0; k < 2; ++k) {
    Reply r = take([&](uint8_t** o, size_t* n) { return qm_zudadava_detach_working_store(h.h, o, n); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.text, expected);
  }
  EXPECT_FALSE(h.h->store_path.take()->has_value());
  EXPECT_EQ(qm_zudadava_content_generation(h.h), generation);
  EXPECT_EQ(take([](uint8_t** o, size_t* n) { return qm_zudadava_detach_working_store(nullptr, o, n); }).text,
            kNullHandle);
}

}  // namespace
