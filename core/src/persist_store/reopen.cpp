#include "persist_store/reopen.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "history/capture_shared.h"
#include "history/runtime_load.h"
#include "history/snapshot.h"
#include "history/style_heal.h"
#include "json/reader.h"
#include "persist/persisted_document.h"
#include "persist/validate.h"
#include "persist_store/connection.h"
#include "sqlite/statement.h"

namespace persist {
namespace {

constexpr std::uint64_t kMaxLegacyEntryBytes = 268435456;

void heal_styles(model::Document& document) {
  for (auto& style : document.styles) style_store::heal_font_digest(style);
}

bool is_integer_zero(const json::Value* value) {
  if (!value) return false;
  if (value->kind() == json::Kind::Unsigned) return value->as_unsigned() == 0;
  return false;
}

bool is_string(const json::Value* value, std::string_view text) {
  return value && value->is_string() && value->as_string() == text;
}

bool is_empty_score(const model::Document& document) {
  return document.document_id == "untitled" && document.revision == 0 && document.measures.empty() &&
         document.assignments.empty() && document.staffs.empty() && document.voices.empty() && document.events->empty();
}

// The first undo entry of an untitled session, stored before setup_score gave
// the score its identity.
bool is_untitled_placeholder(const model::Document& entry, std::string_view command_id, const model::Document& active) {
  if (!is_empty_score(entry)) return false;
  auto receipt = active.receipts.find(std::string(command_id));
  if (receipt == active.receipts.end()) return false;
  auto envelope = json::parse(receipt->second.canonical_text());
  if (!envelope || !envelope->is_object()) return false;
  if (!is_string(envelope->get("document_id"), "untitled") || !is_integer_zero(envelope->get("base_revision")))
    return false;
  const json::Value* command = envelope->get("command");
  return command && command->is_object() && is_string(command->get("type"), "setup_score") &&
         is_string(command->get("document_id"), active.document_id);
}

}  // namespace

void mark_session_open(model::Document& document) {
  auto captured = history::capture_shared(document);
  if (captured) document.history.session_open = history::SessionOpen{std::move(*captured)};
  else document.history.session_open.reset();
}

std::expected<std::vector<model::HistoryEntry>, std::string> load_history(sqlite::Connection& connection,
                                                                          std::string_view table,
                                                                          const model::Document& active) {
  // The table name is spliced into SQL: only the two known tables qualify.
  if (table != "undo_history" && table != "redo_history")
    return std::unexpected(fmt::format("read {}: unknown history table", table));
  auto statement = connection.prepare(fmt::format(
      "SELECT position, command_id, before_json, length(CAST(before_json AS BLOB)) FROM {} ORDER BY position", table));
  if (!statement) return std::unexpected(fmt::format("read {}: {}", table, statement.error().message));
  std::vector<model::HistoryEntry> entries;
  std::int64_t expected_position = 0;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(fmt::format("iterate {}: {}", table, row.error().message));
    if (!*row) break;
    auto position = statement->read_int64(0);
    if (!position)
      return std::unexpected(fmt::format("invalid_history: {}.position: {}", table, position.error().message));
    if (*position != expected_position)
      return std::unexpected(fmt::format("non-contiguous {} position {}", table, *position));
    auto command_id = statement->read<std::string>(1);
    if (!command_id) return std::unexpected(command_id.error().message);
    auto length = statement->read_int64(3);
    if (!length) return std::unexpected(fmt::format("invalid_history: {}.raw_bytes: {}", table, length.error().message));
    if (*length < 0 || static_cast<std::uint64_t>(*length) > kMaxLegacyEntryBytes)
      return std::unexpected(
          fmt::format("history_storage_limit: {} position {} exceeds inflated size limit", table, *position));
    auto text = statement->read_text(2);
    if (!text) return std::unexpected(text.error().message);
    const auto refused = [&](std::string_view fault) {
      return std::unexpected(
          fmt::format("invalid {} entry at position {} for command {}: {}", table, *position, *command_id, fault));
    };
    auto decoded = decode_persisted_document(*text, fmt::format("{} entry", table));
    if (!decoded) return refused(decoded.error());
    heal_styles(*decoded);
    if (auto valid = validate_document(*decoded); !valid) return refused(valid.error());
    ++expected_position;
    if (is_untitled_placeholder(*decoded, *command_id, active)) continue;
    if (decoded->document_id != active.document_id)
      return refused("document identity differs from the active score");
    auto snapshot = history::Snapshot::from_legacy_json(*text);
    if (!snapshot) return std::unexpected(snapshot.error().to_string());
    entries.push_back(model::HistoryEntry{std::move(*command_id), std::move(*snapshot)});
  }
  return entries;
}

std::expected<void, std::string> load_runtime_state(sqlite::Connection& connection, model::Document& document) {
  auto statement = connection.prepare("SELECT command_id, canonical, result_json FROM command_receipts");
  if (!statement) return std::unexpected(fmt::format("read command receipts: {}", statement.error().message));
  for (bool first = true;; first = false) {
    auto row = statement->step();
    // A failure before the first row is the query's, later ones the walk's.
    if (!row)
      return std::unexpected(
          fmt::format("{} command receipts: {}", first ? "query" : "iterate", row.error().message));
    if (!*row) break;
    auto command_id = statement->read<std::string>(0);
    if (!command_id) return std::unexpected(command_id.error().message);
    auto canonical = statement->read<std::string>(1);
    if (!canonical) return std::unexpected(canonical.error().message);
    auto result_text = statement->read_text(2);
    if (!result_text) return std::unexpected(result_text.error().message);
    auto result = json::parse(*result_text);
    if (!result) return std::unexpected(fmt::format("decode command receipt: {}", result.error().message));
    if (document.receipts.contains(*command_id))
      return std::unexpected(fmt::format("duplicate persisted command receipt {}", *command_id));
    document.receipts.emplace(std::move(*command_id),
                              model::Receipt::make(std::move(*canonical), model::ReceiptResult(std::move(*result))));
  }
  auto durable = history::load_runtime(connection, document);
  if (!durable) return std::unexpected(durable.error().to_string());
  if (*durable) return {};
  auto undo = load_history(connection, "undo_history", document);
  if (!undo) return std::unexpected(std::move(undo.error()));
  document.undo_stack = std::move(*undo);
  auto redo = load_history(connection, "redo_history", document);
  if (!redo) return std::unexpected(std::move(redo.error()));
  document.redo_stack = std::move(*redo);
  if (auto seeded = history::seed_legacy_groups(document); !seeded) return std::unexpected(seeded.error().to_string());
  return {};
}

std::expected<model::Document, std::string> load_working_store(std::string_view path) {
  auto connection = open_store(path, sqlite::OpenFlags::ReadOnly);
  if (!connection) return std::unexpected(fmt::format("open working store: {}", connection.error().message));
  std::string text;
  {
    auto statement = connection->prepare("SELECT json FROM document_snapshot WHERE id=1");
    if (!statement) return std::unexpected(fmt::format("read working document: {}", statement.error().message));
    auto row = statement->step();
    if (!row) return std::unexpected(fmt::format("read working document: {}", row.error().message));
    if (!*row) return std::unexpected(std::string("read working document: query returned no rows"));
    auto read = statement->read<std::string>(0);
    if (!read) return std::unexpected(fmt::format("read working document: {}", read.error().message));
    text = std::move(*read);
  }
  auto document = decode_persisted_document(text, "working document");
  if (!document) return std::unexpected(std::move(document.error()));
  if (auto runtime = load_runtime_state(*connection, *document); !runtime) return std::unexpected(std::move(runtime.error()));
  heal_styles(*document);
  if (auto valid = validate_document(*document); !valid) return std::unexpected(std::move(valid.error()));
  mark_session_open(*document);
  return std::move(*document);
}

}  // namespace persist
