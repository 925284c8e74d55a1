#include "command/seams/engraving_options.h"

namespace engraving_options {

std::expected<std::vector<std::string>, command::CodeMessage> set_layers(model::Document&, const json::Value&) {
  return std::unexpected(command::CodeMessage{"unsupported_command", "unknown command set_style_layers"});
}

std::expected<bool, command::CodeMessage> set_tokens(model::Document&, const json::Value&) {
  return std::unexpected(command::CodeMessage{"unsupported_command", "unknown command set_engraving_tokens"});
}

}  // namespace engraving_options
