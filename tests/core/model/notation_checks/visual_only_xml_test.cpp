// Visual-only fragments: the checks in their order, each with the exact
// message, and the lookup by exact key.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixture.h"
#include "model/visual_only_xml.h"

namespace {

using model::validate_visual_only_xml;

struct Case {
  const char* name;
  std::string xml;
  std::string tag;
  std::string error;  // empty: passes; ending in ": ", the start of the message
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string padded_notehead(std::size_t total) {
  const std::string open = "<notehead>", close = "</notehead>";
  return open + std::string(total - open.size() - close.size(), 'a') + close;
}

std::string many_nodes(int elements) {
  std::string inner;
  for (int i = 0; i < elements; ++i) inner += "<a/>";
  return "<notehead>" + inner + "</notehead>";
}

const std::string kDtd = "visual_only source_xml forbids DTD, entity, and processing-instruction markup";
const std::string kSingle = "visual_only source_xml must contain a single XML element";
const std::string kComments = "visual_only source_xml forbids comments and processing instructions";

class VisualOnlyXml : public ::testing::TestWithParam<Case> {};

TEST_P(VisualOnlyXml, GivesTheFirstFailureOrPasses) {
  const Case& c = GetParam();
  notation_fixture::expect_outcome(validate_visual_only_xml(c.xml, c.tag), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisualOnlyXml,
    ::testing::Values(
        Case{"unknown_tag", "<notehead/>", "beam", "unknown visual_only source_tag beam"},
        Case{"tag_case_matters", "<notehead>x</notehead>", "Notehead", "unknown visual_only source_tag Notehead"},
        Case{"white_space_only", " \t\n\xe2\x80\x83 ", "", "visual_only source_xml must not be empty"},
        Case{"unicode_space_trimmed", "\xc2\xa0<notehead>x</notehead>\xe3\x80\x80", "notehead", ""},
        Case{"exactly_the_limit", "  " + padded_notehead(8192) + "\n", "notehead", ""},
        Case{"one_byte_over", padded_notehead(8193), "notehead", "visual_only source_xml exceeds 8192 bytes"},
        Case{"form_feed", "<notehead>a\x0c</notehead>", "notehead",
             "visual_only source_xml contains disallowed ASCII control characters"},
        Case{"tabs_and_breaks", "<notehead>\ta\r\nb</notehead>", "notehead", ""},
        Case{"high_bytes_and_delete", "<notehead>\x7f\xc3\xa9</notehead>", "notehead", ""},
        Case{"doctype_any_case", "<!DocType x><notehead/>", "notehead", kDtd},
        Case{"xml_declaration", "<?xml version=\"1.0\"?><notehead/>", "notehead", kDtd},
        Case{"entity_inside_attribute", "<notehead a=\"<!ENTITY\"/>", "", kDtd},
        Case{"instruction_in_cdata", "<notehead><![CDATA[<?x?>]]></notehead>", "", kDtd},
        Case{"notehead_passes", "<notehead filled=\"no\">diamond</notehead>", "notehead", ""},
        Case{"notehead_is_not_figured_bass", "<notehead>diamond</notehead>", "figured-bass",
             "visual_only source_tag figured-bass requires <figured-bass> root element, got <notehead>"},
        Case{"fingering_as_technical", "<fingering>1</fingering>", "technical", ""},
        Case{"fingering_without_tag", "<fingering>1</fingering>", "", ""},
        Case{"wrapped_in_technical", "<technical><fingering>1</fingering></technical>", "technical",
             "visual_only source_xml root tag <technical> is disallowed"},
        Case{"refused_root_by_local_name", "<x:note xmlns:x=\"urn:x\"/>", "", "visual_only source_xml root tag <note> is disallowed"},
        Case{"refused_root_case_sensitive", "<Note/>", "", ""},
        Case{"two_siblings", "<fingering>1</fingering><fingering>2</fingering>", "technical", kSingle},
        Case{"comment_before_root", "<!-- c --><notehead/>", "notehead", kSingle},
        Case{"comment_inside", "<notehead>x<!-- c --></notehead>", "notehead", kComments},
        Case{"unclosed", "<notehead>", "notehead", "malformed XML: "},
        Case{"entity_not_expanded", "<notehead>&custom;</notehead>", "notehead", ""},
        Case{"other_direction", "<other-direction>ad lib.</other-direction>", "other-direction", ""},
        Case{"other_notation_root", "<other-zudadava>x</other-zudadava>", "other-notation", ""},
        Case{"other_notation_needs_its_root", "<other-notation/>", "other-notation",
             "visual_only source_tag other-notation requires <other-notation> root element, got <other-notation>"},
        Case{"just_under_node_limit", many_nodes(510), "notehead", ""},
        Case{"over_node_limit", many_nodes(511), "notehead",
             "malformed XML: the fragment has 513 nodes, more than the limit of 512"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VisualOnlyXmlLookup, FindsByExactKey) {
  auto d = notation_fixture::score();
  model::VisualOnlySource source;
  source.source_tag = "notehead";
  source.source_xml = "<notehead>x</notehead>";
  d.visual_only_sources["e10"] = source;
  ASSERT_NE(model::visual_only_source(d, "e10"), nullptr);
  EXPECT_EQ(model::visual_only_source(d, "e10")->source_xml, "<notehead>x</notehead>");
  EXPECT_EQ(model::visual_only_source(d, "e1"), nullptr);
  EXPECT_EQ(model::visual_only_source(d, "E10"), nullptr);
}

}  // namespace
