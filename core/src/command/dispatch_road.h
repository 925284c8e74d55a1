#pragma once
// The road every command takes: the document-level dispatcher on a working
// copy, a check that the revision moved no further than the status allows,
// the digest and change lists on the answer, the audition hook, the commit to
// the working store, and only then the working copy as the live document.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command/dispatch_context.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

struct DispatchOutcome {
  json::Value result;
  bool commit_failed = false;  // only when the working-store commit failed
};

// Sees the working document, the envelope and the result before the commit.
using PrecommitHook = std::function<void(const model::Document&, const json::Value&, const json::Value&)>;

// Off outside a deferred dispatch; armed while one runs; holding the live
// document the deferred dispatch replaced, until the wrapper takes it.
struct DeferredSlot {
  enum class State { Off, Armed, Holding };
  State state = State::Off;
  std::unique_ptr<model::Document> held;
};

extern thread_local std::optional<PrecommitHook> PRECOMMIT;
extern thread_local DeferredSlot DEFERRED;

struct DispatchArgs {
  model::Document& document;
  const json::Value& envelope;
  const schema::ContractSchema& schema;
  std::optional<std::string> store_path;
  DeliveryCache* delivery_cache = nullptr;
};

DispatchOutcome dispatch_json_with_store_and_cache(model::Document& live, const json::Value& envelope,
                                                   const schema::ContractSchema& schema,
                                                   const std::optional<std::string>& store_path,
                                                   DeliveryCache* delivery_cache);
json::Value dispatch_json_with_store(model::Document& live, const json::Value& envelope,
                                     const schema::ContractSchema& schema,
                                     const std::optional<std::string>& store_path);
json::Value dispatch_json(model::Document& live, const json::Value& envelope, const schema::ContractSchema& schema);

// The road with `hook` as this thread's precommit hook; the hook installed
// before is back afterwards, also when a fault unwinds.
DispatchOutcome with_precommit_hook(PrecommitHook hook, const DispatchArgs& args);

struct DeferredOutcome {
  DispatchOutcome outcome;
  // The live document a committed change replaced; the caller owes its commit
  // and puts this back when that commit fails.
  std::unique_ptr<model::Document> previous;
};
DeferredOutcome with_deferred_commit(PrecommitHook hook, const DispatchArgs& args);

// The "internal_fault" message when a command of `type` answered `status`
// but moved the revision by `delta`, more than that status allows.
std::optional<std::string> revision_move_fault(std::string_view type, std::string_view status,
                                               const json::Value& result, std::int64_t delta);

// An internal command run exactly as the application would run it.
json::Value apply(model::Document& live, std::string_view command_id, json::Value command,
                  const schema::ContractSchema& schema);

json::Value envelope(std::string_view command_id, std::string_view document_id, std::uint64_t base_revision,
                     std::string_view mode, const json::Value& command);

}  // namespace command
