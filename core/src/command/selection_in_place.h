#pragma once
// Selection commands in apply mode run on the live document itself: they
// change only what is selected, so no copy, history group or commit follows.
// A failure, or a command that changed nothing, puts the selection back.

#include <cstdint>
#include <string_view>

#include "json/value.h"
#include "model/document.h"

namespace command {

json::Value dispatch_selection_in_place(model::Document& document, const json::Value& envelope,
                                        const json::Value& command, std::string_view command_id,
                                        std::uint64_t base_revision, std::string_view command_type,
                                        std::string_view command_digest);

}  // namespace command
