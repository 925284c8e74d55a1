#pragma once
// Imported MusicXML kept only for its look, stored under the id of the object
// it belongs to. Before a fragment is written out or a candidate document is
// accepted, it must be one small, plain element of the kind its tag names:
// no document type, entity or processing-instruction markup, no comments,
// and nothing of the MusicXML file structure as its root.

#include <expected>
#include <string>
#include <string_view>

#include "model/graphics.h"

namespace model {

struct Document;

inline constexpr std::size_t kVisualOnlyMaxBytes = 8192;
inline constexpr std::size_t kVisualOnlyMaxNodes = 512;

// Success, or the first rule the fragment breaks as a message. Pure.
std::expected<void, std::string> validate_visual_only_xml(std::string_view source_xml, std::string_view source_tag);

// The fragment kept under exactly this id, or none.
const VisualOnlySource* visual_only_source(const Document& doc, std::string_view id);

}  // namespace model
