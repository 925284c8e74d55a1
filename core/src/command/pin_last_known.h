#pragma once
// What a layout pin's object was, described from a document: its kind, the
// bar and offset of the event it hangs on, the owning assignment and a short
// label. Reported as "last_known" when an edit leaves a pin without its object.

#include <optional>
#include <string_view>

#include "json/value.h"
#include "model/document.h"

namespace command {

// {assignment_id (or null), kind, label (when not blank), measure_id, offset};
// none when the id names nothing or its anchor event is missing.
std::optional<json::Value> pin_last_known(const model::Document& document, std::string_view object_id);

}  // namespace command
