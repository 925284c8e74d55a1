#pragma once
// The whole-document check of per-event notation: percussion map rows, event
// flags and noteheads, graces paired with their principal notes, the time
// graces take from their neighbours, and the keys of the per-event table.
//
// It runs after nearly every edit, so each thread remembers the last state it
// accepted and answers at once when nothing that matters has changed since.

#include <cstdint>
#include <expected>
#include <string>

namespace model {
struct Document;
}

namespace zudadava {

// Success, or the first broken rule as a one-line message. Changes only the
// calling thread's cache of the last accepted state.
std::expected<void, std::string> validate_graces(const model::Document& doc);

// How many calls on this thread were answered from that cache.
std::uint64_t graces_delta_hits();

}  // namespace zudadava
