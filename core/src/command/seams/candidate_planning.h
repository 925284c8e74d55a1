#pragma once
// Stand-ins for the planning functions behind the candidate and restore
// routes whose subsystems are not built yet: idea sketches and levelling
// (preview and assistant commands), creative variations and passage restore
// (creative transforms), harp pedalling (arranging), mockup re-import (MIDI
// mockups) and the bootstrap score. Each refuses as an unbuilt route:
// "unsupported_command", "unknown command {type}" (as one text where the
// function fails with one text).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "command/route_table.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

struct SketchCandidate {
  model::Document candidate;
  json::Value value;
};
std::expected<SketchCandidate, Fail> sketch_candidate(const model::Document& document, const json::Value& command);

// A failure with the code "no_op" means there is nothing to level.
struct LevelCandidate {
  model::Document candidate;
  json::Value report;
};
std::expected<LevelCandidate, Fail> level_candidate(const model::Document& document, const json::Value& command);

}  // namespace command

namespace variation {

struct Request {
  std::string text;                    // what the user asked for
  std::vector<std::string> selection;  // measure ids, in order
};

struct Generation {
  model::Document candidate;  // with its new passage alternatives
  std::vector<std::string> labels;
};

std::expected<Request, command::CodeMessage> parse_request(const model::Document& document,
                                                           const json::Value& command);
std::expected<Generation, command::CodeMessage> generate(const model::Document& document, const Request& request);
// The document with the passage of that alternative put back.
std::expected<model::Document, command::CodeMessage> restore(const model::Document& document,
                                                             std::string_view alternative_id);

}  // namespace variation

namespace arrange::harp {

// Affected ids; both change the document in place.
std::expected<std::vector<std::string>, command::CodeMessage> set_mark(model::Document& document,
                                                                       const json::Value& command);
std::expected<std::vector<std::string>, command::CodeMessage> apply(model::Document& document,
                                                                    const json::Value& command);

}  // namespace arrange::harp

namespace jobs::mockup_import {

// `overrides` is null when the command has none.
std::expected<model::Document, std::string> reimport_document(const model::Document& document,
                                                              const json::Value& overrides);

}  // namespace jobs::mockup_import

namespace first_light {

// Builds the bootstrap score of a new document in place.
std::expected<void, std::string> bootstrap(model::Document& document);

}  // namespace first_light
