#pragma once
// Small operations that many command handlers share: whether an id names an
// object that can carry a layout offset or a pin, the style scopes below a
// scope, and appending ids without repeating any.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace command {

// Searched among the events, dynamics, lyrics, texts, chord symbols, slurs
// and ties.
bool known_object(const model::Document& document, std::string_view id);

// Every style scope below `scope_id` through parent links, each once, in the
// order a depth-first walk meets them; `scope_id` itself only through a cycle.
std::vector<std::string> descendants(const model::Document& document, std::string_view scope_id);

// Appends each item not yet in `list` (earlier appends included), keeping
// first-seen order.
void extend_unique(std::vector<std::string>& list, std::span<const std::string> items);

}  // namespace command
