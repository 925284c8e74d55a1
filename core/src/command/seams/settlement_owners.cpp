#include "command/seams/settlement_owners.h"

namespace linked_passages {
std::expected<std::vector<std::string>, std::string> reconcile(const model::Document&, model::Document&) {
  return std::vector<std::string>{};
}
}  // namespace linked_passages

namespace drum_kit {
std::expected<std::vector<std::string>, std::string> settle_entry(const model::Document&, model::Document&) {
  return std::vector<std::string>{};
}
}  // namespace drum_kit

namespace measure_repeat {
std::vector<std::string> settle(const model::Document&, model::Document&) { return {}; }
}  // namespace measure_repeat

namespace decondense_cues {
std::optional<json::Value> take_account() { return std::nullopt; }
}  // namespace decondense_cues

namespace pdf {
std::optional<std::string> resolved_text_font_family(std::string_view, std::string_view default_family) {
  return std::string(default_family);
}
}  // namespace pdf
