#pragma once
// Stand-in for the history's writer of its rows inside a working-store
// commit, until the durable history writer exists. It writes no history row
// and no command receipt: it only makes sure the history tables exist when it
// is handed no memo, as the real writer does, and hands a memo back.

#include <optional>

#include "history/runtime_memo.h"
#include "history_state/fault.h"
#include "model/document.h"
#include "sqlite/connection.h"

namespace history {

Result<RuntimeMemo> write_runtime_inner(sqlite::Connection& connection, const model::Document& document,
                                        const RuntimeMemo* borrowed, std::optional<RuntimeMemo> owned);

}  // namespace history
