#include "model/visual_only_xml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <fmt/core.h>
#include <pugixml.hpp>

#include "model/document.h"
#include "model/unicode_text.h"

namespace model {
namespace {

struct TagRule {
  std::string_view tag;
  std::string_view required_root;  // empty: any root that is not refused
};

constexpr std::array<TagRule, 9> kTagRules{{
    {"", ""},
    {"notehead", "notehead"},
    {"figured-bass", "figured-bass"},
    {"other-notation", "other-zudadava"},
    {"other-direction", "other-direction"},
    {"notations", ""},
    {"technical", ""},
    {"ornaments", ""},
    {"direction-type", ""},
}};

// Elements of the file structure, or able to carry active content: never a
// fragment's root.
constexpr std::array<std::string_view, 23> kRefusedRoots{
    "part",       "note",       "sound",      "embed",          "backup",         "credit",
    "script",     "iframe",     "object",     "measure",        "forward",        "barline",
    "defaults",   "part-list",  "direction",  "notations",      "technical",      "ornaments",
    "score-part", "attributes", "score-partwise", "score-timewise", "direction-type",
};

constexpr std::array<std::string_view, 5> kMarkupOpeners{"<!doctype", "<!entity", "<!element", "<!attlist", "<?"};

bool has_disallowed_control(std::string_view s) {
  return std::ranges::any_of(s, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 32 && b != '\t' && b != '\n' && b != '\r';
  });
}

bool has_markup_declaration(std::string_view s) {
  std::string lowered(s);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return std::ranges::any_of(kMarkupOpeners,
                             [&](std::string_view opener) { return lowered.find(opener) != std::string::npos; });
}

std::size_t count_nodes(const pugi::xml_node& node) {
  std::size_t n = 1;
  for (const auto& child : node.children()) n += count_nodes(child);
  return n;
}

bool has_comment_or_instruction(const pugi::xml_node& node) {
  const auto type = node.type();
  if (type == pugi::node_comment || type == pugi::node_pi || type == pugi::node_declaration) return true;
  return std::ranges::any_of(node.children(), [](const pugi::xml_node& c) { return has_comment_or_instruction(c); });
}

std::string_view local_name(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

std::expected<void, std::string> validate_visual_only_xml(std::string_view source_xml, std::string_view source_tag) {
  const auto rule = std::ranges::find(kTagRules, source_tag, &TagRule::tag);
  if (rule == kTagRules.end()) return std::unexpected(fmt::format("unknown visual_only source_tag {}", source_tag));

  const std::string_view xml = trim_unicode_space(source_xml);
  if (xml.empty()) return std::unexpected(std::string("visual_only source_xml must not be empty"));
  if (xml.size() > kVisualOnlyMaxBytes)
    return std::unexpected(fmt::format("visual_only source_xml exceeds {} bytes", kVisualOnlyMaxBytes));
  if (has_disallowed_control(xml))
    return std::unexpected(std::string("visual_only source_xml contains disallowed ASCII control characters"));
  if (has_markup_declaration(xml))
    return std::unexpected(
        std::string("visual_only source_xml forbids DTD, entity, and processing-instruction markup"));

  // Document type declarations are not read (and were refused above);
  // comments and instructions are kept so that they can be refused by name.
  // White-space texts are kept so that every text node counts.
  pugi::xml_document parsed;
  constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                      pugi::parse_declaration | pugi::parse_ws_pcdata) &
                                     ~pugi::parse_doctype;
  const auto result = parsed.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) return std::unexpected(fmt::format("malformed XML: {} at offset {}", result.description(), result.offset));
  if (const std::size_t nodes = count_nodes(parsed); nodes > kVisualOnlyMaxNodes)
    return std::unexpected(
        fmt::format("malformed XML: the fragment has {} nodes, more than the limit of {}", nodes, kVisualOnlyMaxNodes));

  const auto first = parsed.first_child();
  if (!first || first.next_sibling() || first.type() != pugi::node_element)
    return std::unexpected(std::string("visual_only source_xml must contain a single XML element"));

  const std::string_view name = local_name(first.name());
  if (std::ranges::find(kRefusedRoots, name) != kRefusedRoots.end())
    return std::unexpected(fmt::format("visual_only source_xml root tag <{}> is disallowed", name));
  if (has_comment_or_instruction(first))
    return std::unexpected(std::string("visual_only source_xml forbids comments and processing instructions"));
  if (!rule->required_root.empty() && name != rule->required_root)
    return std::unexpected(
        fmt::format("visual_only source_tag {} requires <{}> root element, got <{}>", source_tag, source_tag, name));
  return {};
}

const VisualOnlySource* visual_only_source(const Document& doc, std::string_view id) {
  const auto it = doc.visual_only_sources.find(std::string(id));
  return it == doc.visual_only_sources.end() ? nullptr : &it->second;
}

}  // namespace model
