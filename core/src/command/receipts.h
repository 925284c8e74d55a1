#pragma once
// What the core keeps of an answered command (its receipt), and the content
// digest that tells a real change from a command that left the music alone.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Sets the result's `command_digest` (the caller's value changes too) and
// stores a copy under the command id, replacing an earlier receipt.
void store_receipt(model::Document& document, std::string_view command_id, std::string canonical,
                   json::Value& result, std::string_view command_digest);

// SHA-256 of the canonical JSON form with `revision` set to 0.
std::expected<std::string, Fail> content_digest(const model::Document& document);

// "applied" with the affected ids when the content digest moved from
// `before`, else "no_op" without any.
std::expected<Applied, Fail> unmoved(const model::Document& document, std::string_view before,
                                     std::vector<std::string> affected_ids);

}  // namespace command
