#pragma once
// Every text a JSON value holds, for the rules that protect what history
// records name.

#include <set>
#include <string>

#include "json/value.h"

namespace history {

// Adds each string of the value to `out`: array elements and object member
// values, however deep; object keys are not collected.
void collect_strings(const json::Value& value, std::set<std::string>& out);

}  // namespace history
