#include "command/dispatch_envelope.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <system_error>
#include <map>
#include <mutex>

#include "command/document_commands.h"
#include "command/document_handler_registrations.h"
#include "command/extended_fields.h"
#include "command/generic_road.h"
#include "command/result.h"
#include "command/seams/assistant.h"
#include "command/seams/saved_package.h"
#include "command/selection_in_place.h"
#include "command/undo_redo.h"
#include "history/budget.h"
#include "command/projection_wrapper_shape.h"
#include "command/vocabulary.h"
#include "schema/canonical.h"

namespace command {
namespace {

constexpr std::array<std::string_view, 8> kEnvelopeMembers = {
    "schema_version", "command_id", "document_id", "base_revision", "mode", "preview_token", "provenance", "command"};
constexpr std::array<std::string_view, 7> kRequiredMembers = {
    "schema_version", "command_id", "document_id", "base_revision", "mode", "provenance", "command"};

std::string text_of(const json::Value* value) {
  return value && value->is_string() ? value->as_string() : std::string();
}

// ---- routing table

enum class Modes { Any, Apply, Preview };
enum class Route {
  Registered,         // a handler registered by its owner, or the unbuilt refusal
  Ask,                // the planner's answer, or the generic road
  TaskAnswer,         // the assistant's task answer
  ReplayRecipe,
  TaskTransition,
  RevokePreview,
  PreviewOnly,        // refused in apply mode
  SelectionInPlace,
};

struct RouteRow {
  std::string_view type;
  Modes modes;
  Route route;
};

// Consulted in both modes, before the old Finale format check; the handlers
// of the apply-only rows refuse preview mode themselves.
constexpr std::array<RouteRow, 16> kFirstRoutes = {{
    {"undo", Modes::Any, Route::Registered},
    {"redo", Modes::Any, Route::Registered},
    {"save_document", Modes::Any, Route::Registered},
    {"verify_published_save", Modes::Any, Route::Registered},
    {"repair_package", Modes::Any, Route::Registered},
    {"inspect_package", Modes::Any, Route::Registered},
    {"inspect_recovery", Modes::Any, Route::Registered},
    {"inspect_source_evidence", Modes::Any, Route::Registered},
    {"export_original_source", Modes::Any, Route::Registered},
    {"compact_history", Modes::Any, Route::Registered},
    {"create_named_version", Modes::Any, Route::Registered},
    {"delete_named_version", Modes::Any, Route::Registered},
    {"inspect_named_version", Modes::Any, Route::Registered},
}};

// By mode; a type in a mode no row lists takes the generic road.
constexpr std::array<RouteRow, 32> kModeRoutes = {{
    {"load_document", Modes::Apply, Route::Registered},
    {"deliver", Modes::Apply, Route::Registered},
    {"export_pdfs", Modes::Apply, Route::Registered},
    {"export_musicxml", Modes::Apply, Route::Registered},
    {"ready_for_players_export", Modes::Apply, Route::Registered},
    {"query", Modes::Any, Route::Registered},
    {"player_readiness", Modes::Any, Route::Registered},
    {"choose_part_legibility", Modes::Any, Route::Registered},
    {"teach_style_infer", Modes::Any, Route::Registered},
    {"teach_style_preview", Modes::Any, Route::Registered},
    {"reconcile_revision", Modes::Preview, Route::Registered},
    {"restore_scoped_version", Modes::Preview, Route::Registered},
    {"ask", Modes::Any, Route::Ask},
    {"task_answer", Modes::Any, Route::TaskAnswer},
    // Their preview refusals are their own.
    {"replay_recipe", Modes::Any, Route::ReplayRecipe},
    {"task_transition", Modes::Any, Route::TaskTransition},
    {"revoke_preview", Modes::Any, Route::RevokePreview},
    {"linked_material", Modes::Any, Route::Registered},
    {"idea_sketch", Modes::Apply, Route::PreviewOnly},
    {"develop_idea", Modes::Apply, Route::PreviewOnly},
    {"level_passage", Modes::Apply, Route::PreviewOnly},
    {"voice_for_section", Modes::Apply, Route::PreviewOnly},
    {"creative_variation", Modes::Apply, Route::PreviewOnly},
    {"apply_harp_pedaling", Modes::Apply, Route::PreviewOnly},
    {"orchestrate_by_precedent", Modes::Apply, Route::PreviewOnly},
    {"filter_selection", Modes::Apply, Route::SelectionInPlace},
    {"select_passage", Modes::Apply, Route::SelectionInPlace},
    {"select_objects", Modes::Apply, Route::SelectionInPlace},
    {"select_events", Modes::Apply, Route::SelectionInPlace},
    {"select_phrase", Modes::Apply, Route::SelectionInPlace},
}};

bool mode_matches(Modes modes, bool previewed) {
  return modes == Modes::Any || (modes == Modes::Apply) == !previewed;
}

template <std::size_t N>
const RouteRow* find_row(const std::array<RouteRow, N>& rows, std::string_view type, bool previewed) {
  for (const auto& row : rows)
    if (!row.type.empty() && row.type == type && mode_matches(row.modes, previewed)) return &row;
  return nullptr;
}

bool routed(std::string_view type) {
  for (const auto& row : kFirstRoutes)
    if (row.route == Route::Registered && row.type == type) return true;
  for (const auto& row : kModeRoutes)
    if (row.route == Route::Registered && row.type == type) return true;
  return false;
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, DocumentHandler, std::less<>> handlers;
  // What this module registers itself; unregistering a type puts it back.
  std::map<std::string, DocumentHandler, std::less<>> builtins;
};
Registry& registry() {
  static Registry r;
  return r;
}

// The handlers that live in this module register once, before the first
// lookup or registration, so that a test's own handler replaces them (and
// unregistering it brings the built-in one back). Registering them runs back
// through register_document_handler on this thread, which must not wait for
// itself.
thread_local bool registering_builtins = false;
void ensure_builtin_handlers() {
  static std::once_flag once;
  if (registering_builtins) return;
  std::call_once(once, [] {
    registering_builtins = true;
    register_all_document_handlers();
    register_undo_redo_handlers();
    registering_builtins = false;
  });
}

DocumentHandler registered(std::string_view type) {
  ensure_builtin_handlers();
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.handlers.find(type);
  return it == r.handlers.end() ? DocumentHandler() : it->second;
}

// ---- checks

using Refusal = std::pair<std::string, std::string>;  // code, message

std::optional<Refusal> schema_invalid(std::string message) {
  return Refusal{"schema_invalid", std::move(message)};
}

std::optional<Refusal> envelope_members(const json::Value& envelope, std::string_view type,
                                        const schema::ContractSchema& schema) {
  if (is_schema_declared(type)) {
    auto node = schema.def("command_envelope");
    if (!node) return schema_invalid(fmt::format("{} at {}", node.error().message, node.error().pointer));
    if (auto checked = schema.walk(**node, envelope, nullptr, schema::Ptr::root("")); !checked)
      return schema_invalid(fmt::format("{} at {}", checked.error().message, checked.error().pointer));
    return std::nullopt;
  }
  if (envelope.is_object())
    for (const auto& [key, value] : envelope.as_object())
      if (std::ranges::find(kEnvelopeMembers, key) == kEnvelopeMembers.end())
        return schema_invalid("additional property /" + key);
  for (std::string_view member : kRequiredMembers)
    if (envelope.get(member) == nullptr) return schema_invalid(fmt::format("missing {}", member));
  const json::Value* version = envelope.get("schema_version");
  if (auto checked = schema.validate_def("schema_version", version ? *version : json::Value()); !checked)
    return schema_invalid(checked.error().message + " at /schema_version");
  return std::nullopt;
}

std::optional<Refusal> command_shape(const json::Value& command, std::string_view type,
                                     const schema::ContractSchema& schema) {
  if (type == "command_batch" || type == "apply_marking_proposals") {
    const json::Value* children = command.get("commands");
    if (children && children->is_array()) {
      std::size_t n = 0;
      for (const auto& child : children->as_array()) {
        ++n;
        if (!is_schema_declared(text_of(child.get("type")))) continue;
        if (auto checked = schema.validate_def("command", child); !checked)
          return schema_invalid(
              fmt::format("batch child {}: {} at {}", n, checked.error().message, checked.error().pointer));
      }
    }
  }
  if (type == "edit_projection_source" || type == "create_variant_and_edit") {
    if (auto wrong = validate_projection_wrapper_shape(command)) return schema_invalid(std::move(*wrong));
    const json::Value* edit = command.get("edit");
    if (edit == nullptr) return schema_invalid(fmt::format("{} needs an edit command", type));
    if (is_schema_declared(text_of(edit->get("type"))))
      if (auto checked = schema.validate_def("command", *edit); !checked)
        return schema_invalid(
            fmt::format("nested edit: {} at {}", checked.error().message, checked.error().pointer));
  }
  if (auto stranger = extended_fields::unknown_member(command, schema)) return schema_invalid(std::move(*stranger));
  return std::nullopt;
}

// The receipt stored in the package a lost save answer wrote, when there is one.
enum class SavedRetry { NotApplicable, Answered };
SavedRetry saved_retry(json::Value& result, model::Document& document, const json::Value& envelope,
                       const json::Value& command, const EnvelopeFacts& facts, std::string_view digest) {
  if (facts.type != "save_document" || facts.document_id != document.document_id) return SavedRetry::NotApplicable;
  const std::string path = text_of(command.get("path"));
  std::error_code missing;
  if (path.empty() || !std::filesystem::exists(path, missing)) return SavedRetry::NotApplicable;
  std::optional<model::Document> saved = persist::load_package(path);
  if (!saved || saved->document_id != facts.document_id) return SavedRetry::NotApplicable;
  auto stored = saved->receipts.find(facts.command_id);
  if (stored == saved->receipts.end()) {
    if (auto retry = history::expired_retry(*saved, facts.command_id, digest); !retry) {
      result = result_err(facts.command_id, "rejected", facts.base_revision, document.revision, retry.error().code,
                          retry.error().message);
      return SavedRetry::Answered;
    }
    return SavedRetry::NotApplicable;
  }
  if (stored->second.canonical_text() != schema::canonical_json(envelope)) {
    result = result_err(facts.command_id, "rejected", facts.base_revision, document.revision, "command_id_collision",
                        "saved command id reused with a different payload");
    return SavedRetry::Answered;
  }
  const json::Value& save = stored->second.result.member("save");
  const json::Value* deferred = save.get("deferred");
  if (deferred && deferred->is_bool() && !deferred->as_bool() && saved->saved_revision > document.saved_revision)
    document.saved_revision = saved->saved_revision;
  result = stored->second.result.to_value();
  document.receipts.insert_or_assign(facts.command_id, stored->second);
  return SavedRetry::Answered;
}

// A linked transpose previewed through a batch must name one event whose
// linked passage it owns, with exactly one destination.
bool linked_transpose_preview_refused(const model::Document& document, const json::Value& children) {
  if (document.linked_passages.empty()) return false;
  const auto& list = children.as_array();
  const json::Value* transpose = nullptr;
  for (const auto& child : list)
    if (text_of(child.get("type")) == "transpose_events") {
      transpose = &child;
      break;
    }
  if (transpose == nullptr) return false;
  if (list.size() > 1) return true;
  if (const json::Value* keys = transpose->get("include_keys"); keys && keys->is_bool() && keys->as_bool()) return true;
  const json::Value* ids = transpose->get("event_ids");
  if (!ids || !ids->is_array() || ids->as_array().size() != 1 || text_of(&ids->as_array().front()).empty())
    return true;
  const std::string& event = ids->as_array().front().as_string();
  std::size_t owned = 0;
  for (const auto& passage : document.linked_passages) {
    const json::Value* sources = passage.get("source_event_ids");
    const json::Value* destinations = passage.get("destination_event_ids");
    if (sources && sources->is_array() && sources->as_array().size() == 1 &&
        text_of(&sources->as_array().front()) == event && destinations && destinations->is_array() &&
        destinations->as_array().size() == 1)
      ++owned;
  }
  return owned != 1;
}

}  // namespace

bool register_document_handler(std::string_view type, DocumentHandler handler) {
  if (!routed(type)) return false;
  if (!registering_builtins) ensure_builtin_handlers();
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (registering_builtins) r.builtins.insert_or_assign(std::string(type), handler);
  if (handler) r.handlers.insert_or_assign(std::string(type), std::move(handler));
  else if (auto builtin = r.builtins.find(type); builtin != r.builtins.end())
    r.handlers.insert_or_assign(std::string(type), builtin->second);
  else if (auto it = r.handlers.find(type); it != r.handlers.end()) r.handlers.erase(it);
  return true;
}

void dispatch_envelope(json::Value& result, model::Document& document, const json::Value& envelope,
                       const schema::ContractSchema& schema, std::string_view command_digest,
                       const std::optional<std::string>& store_path, DeliveryCache* delivery_cache) {
  EnvelopeFacts facts;
  facts.command_id = text_of(envelope.get("command_id"));
  facts.document_id = text_of(envelope.get("document_id"));
  facts.mode = text_of(envelope.get("mode"));
  if (const json::Value* base = envelope.get("base_revision"); base && base->kind() == json::Kind::Unsigned)
    facts.base_revision = base->as_unsigned();
  const json::Value* command = envelope.get("command");
  facts.type = command ? text_of(command->get("type")) : std::string();
  const std::uint64_t current = document.revision;

  auto refuse = [&](std::string_view code, std::string_view message, std::string_view status = "rejected") {
    result = result_err(facts.command_id, status, facts.base_revision, current, code, message);
  };

  std::string path;
  if (auto bad = schema::bad_denominator_at(envelope, path)) {
    const json::Value* id = envelope.get("command_id");
    result = result_err(id && id->is_string() ? std::string_view(id->as_string()) : std::string_view("unknown"),
                        "rejected", facts.base_revision, current, "schema_invalid",
                        fmt::format("malformed denominator at {}", *bad));
    return;
  }
  if (command == nullptr) return refuse("schema_invalid", "missing command");
  if (facts.type.empty()) return refuse("schema_invalid", "missing command type");
  if (!is_schema_declared(facts.type) && extended_type(facts.type) == nullptr)
    return refuse("unsupported_command", fmt::format("unknown command {}", facts.type));
  if (facts.type == "select_objects" && !schema.validate_def("select_objects_command", *command))
    return refuse("schema_invalid", "invalid selection objects");
  if (auto refusal = envelope_members(envelope, facts.type, schema)) return refuse(refusal->first, refusal->second);
  if (auto refusal = command_shape(*command, facts.type, schema)) return refuse(refusal->first, refusal->second);
  if (facts.command_id.empty()) return refuse("schema_invalid", "missing command_id");

  if (auto stored = document.receipts.find(facts.command_id); stored != document.receipts.end()) {
    if (stored->second.canonical_text() == schema::canonical_json(envelope)) {
      result = stored->second.result.to_value();
      return;
    }
    return refuse("command_id_collision", "command id reused with a different payload");
  }
  if (facts.mode != "preview" && document.preview_set.contains(facts.command_id))
    return refuse("command_id_collision", "preview command id reused with a different mode");
  if (auto retry = history::expired_retry(document, facts.command_id, command_digest); !retry)
    return refuse(retry.error().code, retry.error().message);
  if (saved_retry(result, document, envelope, *command, facts, command_digest) == SavedRetry::Answered) return;

  if (facts.document_id != document.document_id)
    return refuse("missing_target",
                  fmt::format("document {} does not match {}", facts.document_id, document.document_id));
  if (facts.base_revision != current)
    return refuse("revision_conflict",
                  fmt::format("base revision {} does not match current revision {}", facts.base_revision, current),
                  "conflict");
  if (facts.mode != "apply" && facts.mode != "preview") return refuse("schema_invalid", "invalid mode");
  const bool previewed =
      facts.mode == "preview" || (facts.type == "remove_player" && text_of(command->get("material")) == "redistribute");

  RouteCall call{result, document, envelope, *command, facts, schema, command_digest, store_path, delivery_cache};
  auto run_registered = [&] {
    if (DocumentHandler handler = registered(facts.type)) return handler(call);
    refuse("unsupported_command", fmt::format("unknown command {}", facts.type));
  };

  if (find_row(kFirstRoutes, facts.type, previewed)) return run_registered();
  if (auto legacy = musx::legacy_mus_open_result(*command, facts.command_id, current)) {
    result = std::move(*legacy);
    return;
  }
  if (const RouteRow* row = find_row(kModeRoutes, facts.type, previewed)) {
    switch (row->route) {
      case Route::Registered:
        return run_registered();
      case Route::Ask:
        if (auto answer = planner_ask_result(document, facts.command_id, envelope, facts.base_revision, *command,
                                             command_digest, schema)) {
          result = std::move(*answer);
          return;
        }
        break;
      case Route::TaskAnswer:
        result = task_answer::answer(document, facts.command_id, *command, schema);
        return;
      case Route::ReplayRecipe:
        return dispatch_replay_recipe(call);
      case Route::TaskTransition:
        return dispatch_task_transition(call);
      case Route::RevokePreview:
        return dispatch_revoke_preview(call);
      case Route::PreviewOnly:
        return refuse("unsupported_command",
                      fmt::format("{} applies only as a reviewed preview (apply_preview)", facts.type));
      case Route::SelectionInPlace:
        result = dispatch_selection_in_place(document, envelope, *command, facts.command_id, facts.base_revision,
                                             facts.type, command_digest);
        return;
    }
  }

  if (previewed && facts.type == "command_batch") {
    if (const json::Value* children = command->get("commands"); children && children->is_array()) {
      if (linked_transpose_preview_refused(document, *children))
        return refuse("unsupported_command", "Ask linked transpose preview requires one source-owned linked passage");
      if (auto unsupported = foundation_plan_batch_preview_unsupported(*children)) {
        result = fail_result(std::move(*unsupported), facts.command_id, facts.base_revision, current);
        return;
      }
    }
  }
  run_generic_road(result, document, envelope, *command, facts, previewed, schema, command_digest, store_path,
                   delivery_cache);
}

}  // namespace command
