#pragma once
// Style values along a scope chain (kept with the model: layout identity
// digests them): a value set in a scope holds for every
// scope below it. A layout's scope sits under its profile's unless the
// document declares the scopes itself.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace model {
struct Document;
}

namespace engraving {

std::optional<std::string> style_scope_parent(const model::Document& document, std::string_view scope_id);

// The first value of `key` set in the scope or one of its ancestors; a cycle
// in the chain ends the search.
const json::Value* style_value_in_scope(const model::Document& document, std::string_view scope_id,
                                        std::string_view key);

// Token names whose values style scopes set, in catalogue order: the spacing
// tokens, the music-font engraving defaults, then the chord-symbol choices.
std::span<const std::string_view> style_catalog();

}  // namespace engraving
