#pragma once
// TEMPORARY STAND-INS for functions built on other branches (the road
// helpers); deleted when those branches are merged. Signatures follow theirs.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"
#include "rational/rational.h"

namespace command {

// One entry per accidental display record, in table order, with the
// alteration of the pitch it names; none when the event or pitch is missing.
using DisplayedAlter = std::pair<model::AccidentalDisplay, std::optional<rational::Rational>>;
std::vector<DisplayedAlter> displayed_alters(const model::Document& document);

// None when the wrapper is well formed, else the schema_invalid message.
std::optional<std::string> validate_projection_wrapper_shape(const json::Value& command);

// Stand-in router registration, for tests: `body` answers `type`. An empty
// function unregisters. The real router's own registration replaces this.
using StandinBody = std::function<Outcome(model::Document&, const json::Value&)>;
void standin_register_body(std::string_view type, StandinBody body);

}  // namespace command
