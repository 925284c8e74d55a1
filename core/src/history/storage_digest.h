#pragma once
// One digest of the history a document carries, independent of how its rows
// are laid out in a store.

#include <string>

#include "history/digest_memo.h"
#include "history/held_history.h"
#include "model/document.h"

namespace history {

// SHA-256 of the canonical JSON description of the history, as 64 lower-case
// hexadecimal digits; remembered per thread while the history is unchanged.
std::string storage_digest(const model::Document& document, const HeldHistory& held);
std::string storage_digest_uncached(const model::Document& document, const HeldHistory& held);

// The calling thread's memo, brought up to date with this history first; it
// holds the digest and the summaries of the named versions in id order. Valid
// until the thread's next digest request.
const DigestMemo& storage_digest_memo(const model::Document& document, const HeldHistory& held);

// Per-thread count of digests computed rather than remembered.
std::uint64_t storage_digest_computations();

}  // namespace history
