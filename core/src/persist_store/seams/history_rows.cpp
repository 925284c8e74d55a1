#include "persist_store/seams/history_rows.h"

#include <utility>

#include "history/tables.h"

namespace history {

Result<RuntimeMemo> write_runtime_inner(sqlite::Connection& connection, const model::Document& /*document*/,
                                        const RuntimeMemo* borrowed, std::optional<RuntimeMemo> owned) {
  if (!borrowed && !owned)
    if (auto made = create_tables(connection); !made) return std::unexpected(made.error());
  return owned ? std::move(*owned) : RuntimeMemo{};
}

}  // namespace history
