#include "command/seams/candidate_planning.h"

#include <fmt/format.h>

namespace {

command::CodeMessage unbuilt(std::string_view type) {
  return {"unsupported_command", fmt::format("unknown command {}", type)};
}

}  // namespace

namespace command {
std::expected<SketchCandidate, Fail> sketch_candidate(const model::Document&, const json::Value&) {
  return std::unexpected(fail("unsupported_command", "unknown command idea_sketch"));
}
std::expected<LevelCandidate, Fail> level_candidate(const model::Document&, const json::Value&) {
  return std::unexpected(fail("unsupported_command", "unknown command level_passage"));
}
}  // namespace command

namespace variation {
std::expected<Request, command::CodeMessage> parse_request(const model::Document&, const json::Value&) {
  return std::unexpected(unbuilt("creative_variation"));
}
std::expected<Generation, command::CodeMessage> generate(const model::Document&, const Request&) {
  return std::unexpected(unbuilt("creative_variation"));
}
std::expected<model::Document, command::CodeMessage> restore(const model::Document&, std::string_view) {
  return std::unexpected(unbuilt("restore_passage_original"));
}
}  // namespace variation

namespace arrange::harp {
std::expected<std::vector<std::string>, command::CodeMessage> set_mark(model::Document&, const json::Value&) {
  return std::unexpected(unbuilt("set_harp_pedals"));
}
std::expected<std::vector<std::string>, command::CodeMessage> apply(model::Document&, const json::Value&) {
  return std::unexpected(unbuilt("apply_harp_pedaling"));
}
}  // namespace arrange::harp

namespace jobs::mockup_import {
std::expected<model::Document, std::string> reimport_document(const model::Document&, const json::Value&) {
  return std::unexpected(std::string("unknown command apply_mockup_import"));
}
}  // namespace jobs::mockup_import

namespace first_light {
std::expected<void, std::string> bootstrap(model::Document&) {
  return std::unexpected(std::string("unknown command bootstrap_first_light"));
}
}  // namespace first_light
