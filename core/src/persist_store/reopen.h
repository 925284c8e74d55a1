#pragma once
// Reading a working store back after a relaunch or a crash: the stored
// document, its receipts and its undo history. Reading never writes the
// store; repairs made on reading reach the file with the next commit.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "sqlite/connection.h"

namespace persist {

// The document of the store at `path`, ready to be bound to a handle.
std::expected<model::Document, std::string> load_working_store(std::string_view path);

// Receipts and undo history of an open store (a working store or a package's
// score database) into `document`.
std::expected<void, std::string> load_runtime_state(sqlite::Connection& connection, model::Document& document);

// One of the older tables "undo_history" or "redo_history", in position order.
std::expected<std::vector<model::HistoryEntry>, std::string> load_history(sqlite::Connection& connection,
                                                                          std::string_view table,
                                                                          const model::Document& active);

// Records the document as this session opened it; never fails.
void mark_session_open(model::Document& document);

}  // namespace persist
