#pragma once
// The score slice: the compact JSON object of a document's structure that
// crosses the C interface and the contract checks (measures, timing tracks,
// instruments, staves, voices, events, layouts and page, profile, style, cue,
// lyric, beam and credit records), read into a new document and written back.
// Also the history snapshot: a copy of a document without its history.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "model/document.h"

namespace model {

// A new document, or the one-line message of the first failing step.
std::expected<Document, std::string> from_score_slice(const json::Value& slice);

// An optional list member of a slice: absent or null is an empty list.
// Instantiated for the record types of `page_specs`, `styles`, `profiles`,
// `lyrics`, `beam_groups`, `cue_policies` and `time_signatures`.
template <class T>
std::expected<std::vector<T>, std::string> slice_records(const json::Value& slice, std::string_view key);

json::Value score_slice_without_events(const Document& doc);
json::Value to_score_slice(const Document& doc);

// A copy without undo and redo entries, receipts or history state; tables
// are shared, never deep-copied.
Document snapshot_state(const Document& doc);

}  // namespace model
