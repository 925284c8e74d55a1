#include "history/standin_histver.h"

#include <utility>

namespace history {

bool within_budget(const model::Document&) { return true; }

std::uint64_t resident_bytes(const model::Document&) { return 0; }

}  // namespace history

namespace command {

void restore_music(model::Document& document, const model::Document& restored) {
  model::Document music = restored;
  music.document_id = std::move(document.document_id);
  music.saved_revision = document.saved_revision;
  music.revision = document.revision;
  music.tasks = std::move(document.tasks);
  music.undo_stack = std::move(document.undo_stack);
  music.redo_stack = std::move(document.redo_stack);
  music.history = std::move(document.history);
  music.receipts = std::move(document.receipts);
  music.previews = std::move(document.previews);
  music.preview_set = std::move(document.preview_set);
  music.editorial_episodes = std::move(document.editorial_episodes);
  music.source_pdf_bindings = std::move(document.source_pdf_bindings);
  document = std::move(music);
}

}  // namespace command
