#include "command/dispatch_road.h"

#include <fmt/format.h>

#include <utility>

#include "command/dispatch_envelope.h"
#include "command/edit_echo.h"
#include "command/result.h"
#ifdef QM_NO_WORKING_STORE
#include "command/seams/working_store_commit.h"
#else
#include "persist_store/held_store.h"
#endif
#include "command/vocabulary.h"
#include "engraving/drop.h"
#include "model/deliveries.h"
#include "model/events_json.h"
#include "records/api.h"
#include "persist/clean_twin.h"
#include "receipt_delta/lists.h"
#include "schema/canonical.h"

namespace command {

thread_local std::optional<PrecommitHook> PRECOMMIT;
thread_local DeferredSlot DEFERRED;

namespace {

std::string_view text_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.get(key);
  return member && member->is_string() ? std::string_view(member->as_string()) : std::string_view();
}

std::string_view command_type(const json::Value& envelope) {
  const json::Value* command = envelope.get("command");
  return command ? text_member(*command, "type") : std::string_view();
}

void set_member(json::Value& value, std::string key, json::Value member) {
  if (value.is_object()) value.as_object().insert_or_assign(std::move(key), std::move(member));
}

bool is_view_only_type(std::string_view type) {
  return type == "set_caret" || type == "set_entry_order" || is_selection_command(type);
}

// Puts the hook in place for one scope and the earlier one back after it.
class HookScope {
 public:
  explicit HookScope(PrecommitHook hook) : kept_(std::move(PRECOMMIT)) { PRECOMMIT = std::move(hook); }
  ~HookScope() { PRECOMMIT = std::move(kept_); }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  std::optional<PrecommitHook> kept_;
};

// Sets the deferred slot to off at the end of its scope, dropping a held document.
struct DeferredClear {
  ~DeferredClear() {
    DEFERRED.state = DeferredSlot::State::Off;
    DEFERRED.held.reset();
  }
};

// Calls the hook taken out of its slot, and puts it back even when it throws.
void run_precommit(const model::Document& working, const json::Value& envelope, const json::Value& result) {
  if (!PRECOMMIT) return;
  std::optional<PrecommitHook> hook = std::move(PRECOMMIT);
  PRECOMMIT.reset();
  struct PutBack {
    std::optional<PrecommitHook>& hook;
    ~PutBack() { PRECOMMIT = std::move(hook); }
  } put_back{hook};
  (*hook)(working, envelope, result);
}

}  // namespace

std::optional<std::string> revision_move_fault(std::string_view type, std::string_view status,
                                               const json::Value& result, std::int64_t delta) {
  if (type == "load_document") return std::nullopt;
  bool allowed = true;
  if (status == "no_op" || status == "preview") {
    allowed = delta == 0;
  } else if (status == "applied") {
    std::int64_t most = 1;
    if (type == "replay_recipe") {
      const json::Value* replay = result.get("recipe_replay");
      const json::Value* steps = replay ? replay->get("steps") : nullptr;
      most = steps && steps->is_array() ? static_cast<std::int64_t>(steps->as_array().size()) : 0;
    }
    allowed = delta >= 0 && delta <= most;
  }
  if (allowed) return std::nullopt;
  return fmt::format("{} command moved revision by {}", status, delta);
}

DispatchOutcome dispatch_json_with_store_and_cache(model::Document& live, const json::Value& envelope,
                                                   const schema::ContractSchema& schema,
                                                   const std::optional<std::string>& store_path,
                                                   DeliveryCache* delivery_cache) {
  const std::string digest = schema::canonical_sha256(envelope);
  const std::uint64_t base = live.revision;
  persist::forget_clean_candidate();
  EDIT_ECHO.reset();

  const std::string_view mode = text_member(envelope, "mode");
  const std::string_view type = command_type(envelope);

  if (mode == "apply" && is_selection_command(type)) {
    json::Value result;
    dispatch_envelope(result, live, envelope, schema, digest, store_path, delivery_cache);
    set_member(result, "command_digest", json::Value(digest));
    return {std::move(result), false};
  }

  model::Document working = live;
  json::Value result;
  dispatch_envelope(result, working, envelope, schema, digest, store_path, delivery_cache);
  if (working.revision != base) model::refresh_deliveries(working);
  set_member(result, "command_digest", json::Value(digest));

  const std::string command_id(text_member(result, "command_id"));
  const std::string status(text_member(result, "status"));
  // Two's complement difference: a revision that went down reads negative.
  const auto delta = static_cast<std::int64_t>(working.revision - base);
  const json::Value* sent_base = envelope.get("base_revision");
  const std::uint64_t answered_base =
      sent_base && sent_base->kind() == json::Kind::Unsigned ? sent_base->as_unsigned() : base;

  if (auto fault = revision_move_fault(type, status, result, delta))
    return {result_err(command_id, "failed", answered_base, live.revision, "internal_fault", *fault), false};

  settle_edit_echo(live, working, result, envelope);

  const bool settled = status == "no_op" || status == "applied";
  const bool newly_receipted = working.receipts.contains(command_id) && !live.receipts.contains(command_id);
  const bool recorded_choice = status == "needs_choice" && newly_receipted && working.revision == base;
  const bool view_only = working.revision == base && status == "applied" && mode == "apply" && is_view_only_type(type);
  const bool commit_wanted = recorded_choice || (settled && !view_only && (newly_receipted || status == "applied"));

  if (status == "applied" && working.revision != live.revision) {
    auto lists = receipt_delta::lists(live, working);
    auto receipt = working.receipts.find(command_id);
    for (auto& [name, ids] : lists) {
      if (receipt != working.receipts.end())
        if (json::Value* member = receipt->second.result.member_mut(name)) *member = ids;
      set_member(result, name, std::move(ids));
    }
  } else if (status == "preview") {
    const std::string preview_id = "preview_" + command_id;
    auto record = working.previews.find(preview_id);
    if (record != working.previews.end()) {
      set_member(result, "preview_id", json::Value(preview_id));
      if (record->second.document)
        for (auto& [name, ids] : receipt_delta::lists(live, *record->second.document))
          set_member(result, name, std::move(ids));
    }
  }

  if (commit_wanted) {
    run_precommit(working, envelope, result);
    if (store_path && DEFERRED.state == DeferredSlot::State::Off) {
      if (auto committed = persist::commit_dispatched_working_store(*store_path, working); !committed)
        return {result_err(command_id, "failed", answered_base, live.revision, "storage_failure", committed.error()),
                true};
    }
  }

  if (!settled && !recorded_choice && status != "preview") return {std::move(result), false};

  std::swap(live, working);
  if (store_path && DEFERRED.state != DeferredSlot::State::Off && commit_wanted) {
    DEFERRED.state = DeferredSlot::State::Holding;
    DEFERRED.held = std::make_unique<model::Document>(std::move(working));
  } else {
    engraving::drop_off(std::move(working));
  }
  return {std::move(result), false};
}

json::Value dispatch_json_with_store(model::Document& live, const json::Value& envelope,
                                     const schema::ContractSchema& schema,
                                     const std::optional<std::string>& store_path) {
  return dispatch_json_with_store_and_cache(live, envelope, schema, store_path, nullptr).result;
}

json::Value dispatch_json(model::Document& live, const json::Value& envelope, const schema::ContractSchema& schema) {
  return dispatch_json_with_store_and_cache(live, envelope, schema, std::nullopt, nullptr).result;
}

DispatchOutcome with_precommit_hook(PrecommitHook hook, const DispatchArgs& args) {
  HookScope scope(std::move(hook));
  return dispatch_json_with_store_and_cache(args.document, args.envelope, args.schema, args.store_path,
                                            args.delivery_cache);
}

DeferredOutcome with_deferred_commit(PrecommitHook hook, const DispatchArgs& args) {
  DeferredClear clear;
  DEFERRED.held.reset();
  DEFERRED.state = DeferredSlot::State::Armed;
  DeferredOutcome out;
  {
    HookScope scope(std::move(hook));
    out.outcome = dispatch_json_with_store_and_cache(args.document, args.envelope, args.schema, args.store_path,
                                                     args.delivery_cache);
  }
  if (DEFERRED.state == DeferredSlot::State::Holding) out.previous = std::move(DEFERRED.held);
  return out;
}

json::Value apply(model::Document& live, std::string_view command_id, json::Value command,
                  const schema::ContractSchema& schema) {
  const json::Value built = envelope(command_id, live.document_id, live.revision, "apply", command);
  return dispatch_json_with_store_and_cache(live, built, schema, std::nullopt, nullptr).result;
}

json::Value envelope(std::string_view command_id, std::string_view document_id, std::uint64_t base_revision,
                     std::string_view mode, const json::Value& command) {
  json::Object out;
  out.insert_or_assign("base_revision", json::Value(base_revision));
  out.insert_or_assign("command", command);
  out.insert_or_assign("command_id", json::Value(command_id));
  out.insert_or_assign("document_id", json::Value(document_id));
  out.insert_or_assign("mode", json::Value(mode));
  out.insert_or_assign("provenance", records::to_value(model::Provenance::user()));
  out.insert_or_assign("schema_version", json::Value("1.0.0"));
  return json::Value(std::move(out));
}

}  // namespace command
