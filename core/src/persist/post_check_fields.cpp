#include "persist/post_check_fields.h"

#include <utility>

namespace persist {

PostCheckFields take_post_check_fields(model::Document& document) {
  PostCheckFields fields;
  fields.revision = std::exchange(document.revision, 0);
  fields.receipts = std::exchange(document.receipts, {});
  fields.undo_stack = std::exchange(document.undo_stack, {});
  fields.redo_stack = std::exchange(document.redo_stack, {});
  fields.history = std::exchange(document.history, {});
  fields.previews = std::exchange(document.previews, {});
  fields.deliveries = std::exchange(document.deliveries, {});
  return fields;
}

void put_post_check_fields(model::Document& document, PostCheckFields fields) {
  document.revision = fields.revision;
  document.receipts = std::move(fields.receipts);
  document.undo_stack = std::move(fields.undo_stack);
  document.redo_stack = std::move(fields.redo_stack);
  document.history = std::move(fields.history);
  document.previews = std::move(fields.previews);
  document.deliveries = std::move(fields.deliveries);
}

}  // namespace persist
