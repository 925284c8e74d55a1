#pragma once
// The in-memory working state a document carries beside its JSON form: what
// the command machinery, note entry, selection and previews keep between
// commands. Never written, never read; a document made or read starts with
// every one of them at its starting value.
//
// The subsystems that give these records their full meaning are not part of
// the core yet; `pending` holds their shapes (what the document copies and
// compares) until they land and take the names over.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "model/caret.h"
#include "rational/rational.h"

namespace model {

struct Document;

// Two texts, a rational and an integer that only the command machinery fills.
struct ReadingScratchEntry {
  std::string first;
  std::string second;
  rational::Rational value{};
  std::int64_t number = 0;

  friend bool operator==(const ReadingScratchEntry&, const ReadingScratchEntry&) = default;
};

namespace pending {

enum class SelectionObjectKind : std::uint8_t {
  Note,
  Rest,
  Dynamic,
  Lyric,
  ChordSymbol,
  Text,
  Slur,
  Tie,
  Span,
  Articulation,
};

struct SelectionObjectRef {
  std::string id;
  SelectionObjectKind kind = SelectionObjectKind::Note;

  friend bool operator==(const SelectionObjectRef&, const SelectionObjectRef&) = default;
};

// A passage selection, held as its subsystem describes it.
struct PassageSelection {
  json::Value value;

  friend bool operator==(const PassageSelection&, const PassageSelection&) = default;
};

// Keyboard note-entry state; its starting value is the default.
struct NoteEntryMachine {
  json::Value state;

  friend bool operator==(const NoteEntryMachine&, const NoteEntryMachine&) = default;
};

// The tuplet being entered in note entry, held as its subsystem describes it.
struct PendingTuplet {
  json::Value value;

  friend bool operator==(const PendingTuplet&, const PendingTuplet&) = default;
};

// A caret move that undo and redo can put back, keyed by its command id.
struct CaretTrailStep {
  std::string command_id;
  Caret before;
  Caret after;

  friend bool operator==(const CaretTrailStep&, const CaretTrailStep&) = default;
};

// A finished or cancelled entry tuplet with the caret moves around it.
struct TupletCaretTrailStep {
  std::string command_id;
  PendingTuplet tuplet;
  Caret before;
  Caret after;

  friend bool operator==(const TupletCaretTrailStep&, const TupletCaretTrailStep&) = default;
};

// A command's preview awaiting application: a whole document of its own
// (owned, copied deeply) with its creation stamp and time-to-live in
// milliseconds of the preview clock.
struct PreviewRecord {
  std::unique_ptr<Document> document;
  std::uint64_t created_ms = 0;
  std::uint64_t ttl_ms = 0;
  // What the preview answered, kept for the command that applies it.
  std::string document_id;
  std::string command_id;
  std::uint64_t base_revision = 0;
  std::string command_digest;
  std::vector<json::Value> issues;
  bool had_changes = false;
  json::Value scope;
  std::vector<json::Value> changes;
  std::vector<std::string> choices;
  std::vector<std::string> affected_ids;
  std::vector<json::Value> batch_rows;

  PreviewRecord();
  PreviewRecord(Document doc, std::uint64_t created, std::uint64_t ttl);
  PreviewRecord(const PreviewRecord& o);
  PreviewRecord(PreviewRecord&&) noexcept;
  PreviewRecord& operator=(const PreviewRecord& o);
  PreviewRecord& operator=(PreviewRecord&&) noexcept;
  ~PreviewRecord();

  friend bool operator==(const PreviewRecord& a, const PreviewRecord& b);
};

}  // namespace pending
}  // namespace model
