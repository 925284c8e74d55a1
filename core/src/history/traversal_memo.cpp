#include "history/traversal_memo.h"

#include <algorithm>
#include <deque>
#include <string>

namespace history {
namespace {

// A few states are enough: undo and redo of the newest edits.
constexpr std::size_t kRemembered = 8;

struct Remembered {
  std::string document_id;
  std::string digest;
  std::uint64_t revision = 0;
  std::shared_ptr<const model::Document> document;
};

thread_local std::deque<Remembered> MEMO;

bool same_key(const Remembered& r, const Snapshot& s) {
  return r.digest == s.digest && r.document_id == s.document_id && r.revision == s.revision;
}

}  // namespace

model::Document payload_form(const model::Document& document, std::uint64_t revision) {
  // Working state is never part of a payload: a read document starts with
  // each of these at its starting value.
  static const model::Document fresh;
  model::Document out = document;
  out.revision = revision;
  out.reading_scratch = fresh.reading_scratch;
  out.undo_stack.clear();
  out.redo_stack.clear();
  out.receipts = fresh.receipts;
  out.history = fresh.history;
  out.previews = fresh.previews;
  out.preview_set = fresh.preview_set;
  out.caret = fresh.caret;
  out.caret_ids.clear();
  out.caret_marks.clear();
  out.selection.reset();
  out.note_entry = fresh.note_entry;
  out.entry_flag = fresh.entry_flag;
  out.pending_tuplet.reset();
  out.caret_trail.clear();
  out.tuplet_caret_trail.clear();
  out.rebind_working_history = false;
  out.numbered_texts.clear();
  return out;
}

void remember_state(const Snapshot& snapshot, const model::Document& document) {
  if (snapshot.legacy_font_heal || snapshot.document_id != document.document_id) return;
  std::erase_if(MEMO, [&](const Remembered& r) { return same_key(r, snapshot); });
  MEMO.push_back({snapshot.document_id, snapshot.digest, snapshot.revision,
                  std::make_shared<const model::Document>(payload_form(document, snapshot.revision))});
  while (MEMO.size() > kRemembered) MEMO.pop_front();
}

std::shared_ptr<const model::Document> recalled_state(const Snapshot& snapshot) {
  for (const auto& r : MEMO)
    if (same_key(r, snapshot)) return r.document;
  return nullptr;
}

void forget_states() { MEMO.clear(); }

}  // namespace history
