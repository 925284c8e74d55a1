#include "command/undo_redo.h"

#include <fmt/format.h>

#include <utility>

#include "command/dispatch_envelope.h"
#include "command/edit_echo.h"
#include "command/receipts.h"
#include "command/result.h"
#include "history/budget.h"
#include "history/snapshot.h"
#include "history/traversal_memo.h"
#include "schema/canonical.h"

namespace command {
namespace {

Fail from_history(history::HistoryFault fault) { return fail(fault.code, std::move(fault.message)); }

template <class Trail>
auto newest_for(const std::vector<Trail>& trail, std::string_view command_id) {
  const Trail* found = nullptr;
  for (auto it = trail.rbegin(); it != trail.rend(); ++it)
    if (it->command_id == command_id) {
      found = &*it;
      break;
    }
  return found;
}

}  // namespace

bool caret_is_live(const model::Document& document, const model::Caret& caret) {
  return document.voice(caret.voice_id) != nullptr && document.measure(caret.measure_id) != nullptr &&
         (caret.staff_id.empty() || document.staff(caret.staff_id) != nullptr);
}

void restore_music(model::Document& document, model::Document restored) {
  std::string document_id = std::move(document.document_id);
  const std::uint64_t saved_revision = document.saved_revision;
  auto tasks = std::move(document.tasks);
  auto undo_stack = std::move(document.undo_stack);
  auto redo_stack = std::move(document.redo_stack);
  auto history = std::move(document.history);
  auto receipts = std::move(document.receipts);
  auto previews = std::move(document.previews);
  auto preview_set = std::move(document.preview_set);
  auto episodes = std::move(document.editorial_episodes);
  auto bindings = std::move(document.source_pdf_bindings);
  model::Caret caret = std::move(document.caret);

  document = std::move(restored);
  document.document_id = std::move(document_id);
  document.saved_revision = saved_revision;
  document.tasks = std::move(tasks);
  document.undo_stack = std::move(undo_stack);
  document.redo_stack = std::move(redo_stack);
  document.history = std::move(history);
  document.receipts = std::move(receipts);
  document.previews = std::move(previews);
  document.preview_set = std::move(preview_set);
  document.editorial_episodes = std::move(episodes);
  document.source_pdf_bindings = std::move(bindings);

  // A caret in a bar the restored music lacks moves to the start of the last bar.
  if (!document.measures.empty() && document.measure(caret.measure_id) == nullptr) {
    const model::Measure* last = &document.measures.front();
    for (const auto& measure : document.measures)
      if (measure.order >= last->order) last = &measure;
    caret.measure_id = last->id;
    caret.offset = rational::Rational{0, 1};
  }
  if (caret_is_live(document, caret)) document.caret = std::move(caret);
}

Fail undo_window_refusal(const model::Document& document) {
  if (auto mark = window_watermark(document, history::kUndoWindowKey))
    return fail("history_window_truncated",
                fmt::format("undo passes the retained window: the oldest snapshots are not kept ({} evicted, at most "
                            "{} retained)",
                            mark->first, history::kWindowEntryCap));
  return fail("missing_target", "nothing to undo");
}

std::expected<LiveOutcome, Fail> undo_redo_live(model::Document& document, std::string_view type) {
  const bool undo = type == "undo";
  const std::uint64_t revision = document.revision;
  if (revision > kLastTraversableRevision) return std::unexpected(fail("numeric_overflow", "revision overflow"));
  auto& source = undo ? document.undo_stack : document.redo_stack;
  auto empty_refusal = [&] { return undo ? undo_window_refusal(document) : fail("missing_target", "nothing to redo"); };
  if (source.empty()) return std::unexpected(empty_refusal());

  const model::HistoryEntry top = source.back();
  // A state this thread just captured comes back as a shared copy; the
  // payload would decode to the same document.
  history::Result<model::Document> restored = [&]() -> history::Result<model::Document> {
    if (top.snapshot.document_id == document.document_id)
      if (auto kept = history::recalled_state(top.snapshot)) return *kept;
    auto decoded = history::Snapshot::restore_for(top.snapshot, document.document_id);
    // Stepping back over it again then needs no decoding.
    if (decoded) history::remember_state(top.snapshot, *decoded);
    return decoded;
  }();
  if (!restored) return std::unexpected(from_history(std::move(restored.error())));
  auto captured = history::capture_for_traversal(document, top.command_id, undo);
  if (!captured) return std::unexpected(from_history(std::move(captured.error())));
  if (source.empty()) return std::unexpected(empty_refusal());
  source.pop_back();

  auto caret_trail = std::exchange(document.caret_trail, {});
  auto tuplet_trail = std::exchange(document.tuplet_caret_trail, {});
  restore_music(document, std::move(*restored));
  if (const auto* step = newest_for(caret_trail, top.command_id)) {
    const model::Caret& caret = undo ? step->before : step->after;
    if (caret_is_live(document, caret)) document.caret = caret;
  }
  if (const auto* step = newest_for(tuplet_trail, top.command_id)) {
    if (undo) document.pending_tuplet = step->tuplet;
    document.caret = undo ? step->before : step->after;
  }
  document.caret_trail = std::move(caret_trail);
  document.tuplet_caret_trail = std::move(tuplet_trail);

  document.revision = revision + 1;
  auto& other = undo ? document.redo_stack : document.undo_stack;
  other.push_back(model::HistoryEntry{top.command_id, std::move(*captured)});
  const UndoWindowTrim trim = bound_undo_history(other);
  if (auto room = history::ensure_capacity(document); !room) return std::unexpected(from_history(std::move(room.error())));
  return LiveOutcome{{document.document_id}, trim};
}

json::Value dispatch_undo_redo(model::Document& document, const json::Value& envelope, std::string_view command_id,
                               std::uint64_t base_revision, std::string_view mode, std::string_view type,
                               std::string_view command_digest) {
  if (mode == "preview") {
    model::Document clone = document;
    auto outcome = undo_redo_live(clone, type);
    if (!outcome) return fail_result(std::move(outcome.error()), command_id, base_revision, document.revision);
    return result_ok(command_id, "preview", base_revision, document.revision, std::move(outcome->affected_ids));
  }
  auto outcome = undo_redo_live(document, type);
  if (!outcome) return fail_result(std::move(outcome.error()), command_id, base_revision, document.revision);
  json::Value answer = result_ok(command_id, "applied", base_revision, document.revision, std::move(outcome->affected_ids));
  if (auto report = record_window_eviction(document, outcome->trim, type == "undo" ? "redo" : "undo"))
    answer.as_object().insert_or_assign("history_window", std::move(*report));
  store_receipt(document, command_id, schema::canonical_json(envelope), answer, command_digest);
  return answer;
}

std::optional<json::Value> take_edit_echo() { return std::exchange(EDIT_ECHO, std::nullopt); }

void register_undo_redo_handlers() {
  for (std::string_view type : {"undo", "redo"})
    register_document_handler(type, [](RouteCall& call) {
      call.result = dispatch_undo_redo(call.document, call.envelope, call.facts.command_id, call.facts.base_revision,
                                       call.facts.mode, call.facts.type, call.command_digest);
    });
}

}  // namespace command
