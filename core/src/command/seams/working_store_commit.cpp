#include "command/seams/working_store_commit.h"

#include <optional>
#include <utility>

namespace persist {
namespace {
thread_local commit_seam::Record RECORD;
thread_local std::optional<std::string> FAIL_NEXT;
}  // namespace

std::expected<void, std::string> commit_dispatched_working_store(std::string_view store_path,
                                                                 model::Document& document) {
  if (FAIL_NEXT) {
    std::string message = std::move(*FAIL_NEXT);
    FAIL_NEXT.reset();
    return std::unexpected(std::move(message));
  }
  ++RECORD.calls;
  RECORD.last_path = std::string(store_path);
  RECORD.last_revision = document.revision;
  return {};
}

namespace commit_seam {
const Record& record() { return RECORD; }
void reset() {
  RECORD = Record{};
  FAIL_NEXT.reset();
}
void fail_next(std::string message) { FAIL_NEXT = std::move(message); }
}  // namespace commit_seam
}  // namespace persist
