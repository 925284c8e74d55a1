#pragma once
// Stand-ins for the subsystems that settle a command's candidate and that are
// not built yet. Each answers the neutral answer: nothing to settle, success.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "model/document.h"

namespace linked_passages {
// Stand-in: no linked passage needs reconciling.
std::expected<std::vector<std::string>, std::string> reconcile(const model::Document& before,
                                                               model::Document& candidate);
}  // namespace linked_passages

namespace drum_kit {
// Stand-in: no drum-kit entry needs settling.
std::expected<std::vector<std::string>, std::string> settle_entry(const model::Document& before,
                                                                  model::Document& candidate);
}  // namespace drum_kit

namespace measure_repeat {
// Stand-in: no measure repeat needs settling.
std::vector<std::string> settle(const model::Document& before, model::Document& candidate);
}  // namespace measure_repeat

namespace decondense_cues {
// Stand-in: the decondense road keeps no account yet.
std::optional<json::Value> take_account();
}  // namespace decondense_cues

namespace pdf {
// Stand-in: every text resolves to the default family.
std::optional<std::string> resolved_text_font_family(std::string_view text, std::string_view default_family);
}  // namespace pdf
