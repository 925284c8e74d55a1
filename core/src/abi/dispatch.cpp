#include "abi/dispatch.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "abi/events.h"
#include "abi/query.h"
#include "command/dispatch_road.h"
#include "command/edit_echo.h"
#include "command/result.h"
#include "command/seams/working_store_commit.h"
#include "command/vocabulary.h"
#include "json/reader.h"
#include "json/utf8.h"
#include "json/writer.h"

namespace abi {

namespace {

const std::string* text_member(const json::Value& value, std::string_view key) {
  const json::Value* v = value.get(key);
  return v != nullptr && v->is_string() ? &v->as_string() : nullptr;
}

bool answered_ok(const json::Value& result) {
  const std::string* status = text_member(result, "status");
  return status != nullptr && (*status == "applied" || *status == "no_op" || *status == "preview");
}

using TaskVersions = std::vector<std::pair<std::string, std::uint64_t>>;

TaskVersions task_versions(const model::Document& document) {
  TaskVersions out;
  out.reserve(document.tasks.size());
  for (const model::TaskRecord& task : document.tasks) out.emplace_back(task.id, task.state_version);
  return out;
}

std::vector<std::string> changed_tasks(const TaskVersions& before, const model::Document& after) {
  std::vector<std::string> out;
  for (const model::TaskRecord& task : after.tasks) {
    const std::pair<std::string, std::uint64_t> key(task.id, task.state_version);
    if (std::find(before.begin(), before.end(), key) == before.end()) out.push_back(task.id);
  }
  return out;
}

// The playback events of an edited note; there is no playback plan to draw
// them from yet, so every audition is refused and an armed slot ends done.
std::optional<json::Value> audition_events(const model::Document&, const std::vector<std::string>&) {
  return std::nullopt;
}

void precommit_audition(AuditionSlot& slot, const model::Document& document, const json::Value& result) {
  const std::string* status = text_member(result, "status");
  if (status == nullptr || *status != "applied") return;
  const json::Value* ids = result.get("affected_ids");
  if (ids == nullptr || !ids->is_array() || ids->as_array().empty() || !ids->as_array().front().is_string()) return;
  const std::string& event_id = ids->as_array().front().as_string();
  std::optional<json::Value> events = audition_events(document, {event_id});
  if (!events) return;
  std::string bytes = json_result(json::Value(json::Object{{"audition", std::move(*events)},
                                                           {"event_id", json::Value(event_id)},
                                                           {"revision", json::Value(document.revision)}}),
                                  true);
  auto held = slot.slot.take();
  if (held->state == AuditionSlot::State::Armed) {
    held->state = AuditionSlot::State::Ready;
    held->ready = std::move(bytes);
    slot.changed.notify_all();
  }
}

// What the commit step needs, kept whole when the commit is owed.
struct CommitState {
  json::Value command;  // the envelope's command, null when absent
  std::optional<std::uint64_t> base_revision;
  json::Value result;
  std::string bytes;
  std::optional<std::string> store_path;
  std::shared_ptr<const model::Document> rollback;
  std::vector<std::string> tasks;
};

// The commit step: a deferred commit goes to the working store now (and
// rolls the document back when that fails); then the events of the change.
Answer commit_step(QmZudadavaHandle& handle, CommitState state) {
  fault_point("commit_step");
  if (state.rollback != nullptr && state.store_path) {
    { std::lock_guard<std::mutex> gate(DEFERRED_COMMIT_TEST_GATE); }
    // The store's capture sets the history fields aside for a moment, so it
    // works on a copy (the music tables are shared, not copied).
    model::Document committed = **handle.document.take();
    if (auto written = persist::commit_dispatched_working_store(*state.store_path, committed); !written) {
      const std::uint64_t rollback_revision = state.rollback->revision;
      {
        auto document = handle.document.take();
        *document = std::make_shared<model::Document>(*state.rollback);
        forget_scene(handle);
      }
      const json::Value* id = state.result.get("command_id");
      json::Value failed = command::result_err(
          id != nullptr && id->is_string() ? std::string_view(id->as_string()) : std::string_view(), "failed",
          state.base_revision.value_or(rollback_revision), rollback_revision, "storage_failure", written.error());
      if (const json::Value* digest = state.result.get("command_digest"))
        failed.as_object().insert_or_assign("command_digest", *digest);
      failed.as_object().insert_or_assign("ok", false);
      return {1, json::to_compact(failed)};
    }
  }
  push_dispatch_notices(handle, state.command, state.result, state.tasks);
  return {0, std::move(state.bytes)};
}

}  // namespace

std::mutex DEFERRED_COMMIT_TEST_GATE;

AuditionDone::~AuditionDone() {
  auto held = slot_->slot.take(OnPoison::Ignore);
  if (held->state == AuditionSlot::State::Armed) held->state = AuditionSlot::State::Done;
  slot_->changed.notify_all();
}

Answer dispatch_abi(QmZudadavaHandle& handle, std::string_view bytes, bool published) {
  if (!json::is_valid_utf8(bytes)) return refusal("schema_invalid", "utf8");
  auto parsed = json::parse(bytes);
  if (!parsed) return refusal("schema_invalid", parsed.error().to_string());
  const json::Value& envelope = *parsed;
  const json::Value* command = envelope.get("command");
  const std::string* type = command != nullptr ? text_member(*command, "type") : nullptr;
  if (type != nullptr && *type == "query") return query_route(handle, envelope);
  const bool selection = type != nullptr && command::is_selection_command(*type);

  // Settle a commit an earlier published dispatch left owed.
  std::optional<OwedCommit> owed;
  {
    auto slot = handle.owed_commit.take(OnPoison::Ignore);
    owed.swap(*slot);
  }
  if (owed) (void)owed->run();

  json::Value result;
  std::vector<std::string> tasks;
  bool commit_failed = false;
  std::optional<AuditionDone> audition_done;
  std::optional<std::string> store_path;
  std::shared_ptr<const model::Document> rollback;
  {
    auto document = handle.document.take();
    store_path = *handle.store_path.take();
    const TaskVersions before_tasks = task_versions(**document);

    std::optional<BeforeSide> before;
    if (!selection) {
      const bool empty = !handle.pending_before.take()->has_value();
      if (empty) {
        // No engraving is memoised through the interface yet: the before
        // side is the document as it stands.
        auto memo = handle.scene_memo.take();
        auto job = handle.full_job.take();
        before = BeforeSide{memo->has_value() ? (*memo)->rendered : nullptr, *document};
      }
    }

    bool armed = false;
    {
      auto slot = handle.audition->slot.take();
      armed = slot->state == AuditionSlot::State::Armed;
    }
    if (armed) audition_done.emplace(handle.audition);

    {
      auto cache = handle.chord_realizations.take();
      // Snapshot readers (queries, before sides) may still read the document
      // the handle holds; a command never writes into that object but into
      // a fresh one that takes its place. A use count seen as 1 would not
      // order a reader's last reads before our writes.
      *document = std::make_shared<model::Document>(**document);
      fault_point("dispatch");
      command::DispatchOutcome outcome;
      if (!armed) {
        outcome = command::dispatch_json_with_store_and_cache(**document, envelope, *handle.schema, store_path, nullptr);
      } else {
        std::shared_ptr<AuditionSlot> slot = handle.audition;
        auto hook = [slot](const model::Document& working, const json::Value&, const json::Value& answer) {
          precommit_audition(*slot, working, answer);
        };
        const command::DispatchArgs args{**document, envelope, *handle.schema, store_path, nullptr};
        if (store_path && type != nullptr && *type == "note_entry_key") {
          command::DeferredOutcome deferred = command::with_deferred_commit(hook, args);
          outcome = std::move(deferred.outcome);
          if (deferred.previous) rollback = std::shared_ptr<const model::Document>(std::move(deferred.previous));
        } else {
          outcome = command::with_precommit_hook(hook, args);
        }
      }
      result = std::move(outcome.result);
      commit_failed = outcome.commit_failed;
    }

    const std::string* status = text_member(result, "status");
    const bool applied = status != nullptr && *status == "applied";
    if (!(applied && selection)) {
      handle.content_generation.store(fresh_generation(), std::memory_order_release);
      handle.scene_memo.take()->reset();
    }
    if (applied && !selection) {
      auto pending = handle.pending_before.take();
      if (!pending->has_value()) *pending = std::move(before);
    }
    tasks = changed_tasks(before_tasks, **document);
    if (result.is_object()) {
      json::Object& members = result.as_object();
      members.insert_or_assign("ok", answered_ok(result));
      if (command::EDIT_ECHO) {
        members.insert_or_assign("echo", std::move(*command::EDIT_ECHO));
        command::EDIT_ECHO.reset();
      }
      if (applied && !selection) members.insert_or_assign("scene_refresh", "pending");
    }
  }

  std::string bytes_out = json::to_compact(result);
  if (commit_failed) return {1, std::move(bytes_out)};
  std::optional<std::uint64_t> base_revision;
  if (const json::Value* base = envelope.get("base_revision"); base != nullptr && base->kind() == json::Kind::Unsigned)
    base_revision = base->as_unsigned();
  CommitState state{command != nullptr ? *command : json::Value(), base_revision, std::move(result), std::move(bytes_out), std::move(store_path), std::move(rollback),
                    std::move(tasks)};
  if (state.rollback != nullptr && state.store_path && published) {
    // The handle already holds the change; the working store gets it when
    // the commit is settled.
    QmZudadavaHandle* owner = &handle;
    auto shared = std::make_shared<CommitState>(std::move(state));
    OwedCommit owed_commit{[owner, shared] { return commit_step(*owner, std::move(*shared)); }};
    *handle.owed_commit.take(OnPoison::Ignore) = std::move(owed_commit);
    return {2, json_result(json::Value(json::Object{{"status", "commit_owed"}}), true)};
  }
  return commit_step(handle, std::move(state));
}

Answer dispatch_commit(QmZudadavaHandle& handle) {
  std::optional<OwedCommit> owed;
  {
    auto slot = handle.owed_commit.take(OnPoison::Ignore);
    owed.swap(*slot);
  }
  if (!owed) return refusal("no_commit_owed", "no published dispatch awaits its commit");
  return owed->run();
}

Answer audition_wait(QmZudadavaHandle& handle, std::uint32_t timeout_ms) {
  AuditionSlot& slot = *handle.audition;
  auto held = slot.slot.take();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (held->state == AuditionSlot::State::Armed) {
    if (slot.changed.wait_until(held.lock(), deadline) == std::cv_status::timeout) break;
    held.check();
  }
  AuditionSlot::Value taken = std::exchange(*held, AuditionSlot::Value{});
  if (taken.state == AuditionSlot::State::Ready) return {0, std::move(taken.ready)};
  return {0, R"({"audition":null,"ok":true})"};
}

}  // namespace abi
