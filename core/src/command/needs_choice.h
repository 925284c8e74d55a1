#pragma once
// The entries of a needs-choice answer: one object per waiting question,
// each with an id the answer can name.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace command {

// "a waiting question has no text to show the user" when the entry has none.
std::expected<json::Value, std::string> needs_choice_entry(const json::Value& entry, std::string_view default_id,
                                                           json::Value unblocks_step);
// `unblocks_step` is "step_{n+1}" for a statement whose `step` is n, else null.
std::expected<std::vector<json::Value>, std::string> needs_choice_entries(const std::vector<json::Value>& entries,
                                                                          const std::vector<json::Value>& statements);
// `unblocks_step` is the `id` of the step at the same position, else null.
std::expected<std::vector<json::Value>, std::string> planned_choices(const std::vector<json::Value>& entries,
                                                                     const std::vector<json::Value>& steps);

}  // namespace command
