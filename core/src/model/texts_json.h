#pragma once
// JSON forms of texts, rehearsal marks, text frames and page banners. A text
// item needs all five keys; a text frame is visible when `visible` is absent
// and leaves out its empty placement words; a banner always writes its three
// token lists. Banner tokens are tagged by `kind`, a page-number token leaving
// out a zero offset.

#include "model/events_json.h"
#include "model/texts.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::TextObject> {
  using T = model::TextObject;
  static constexpr std::string_view name = "TextObject";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("anchor", &T::anchor),
                 records::field("style_id", &T::style_id), records::field("text", &T::text),
                 records::field("visible", &T::visible)};
};

template <>
struct records::Describe<model::RehearsalMark> {
  using T = model::RehearsalMark;
  static constexpr std::string_view name = "RehearsalMark";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("anchor", &T::anchor),
                                            records::field("label", &T::label)};
};

template <>
struct records::EnumDescribe<model::PageScope> {
  static constexpr std::string_view name = "PageScope";
  static constexpr std::array<std::string_view, 5> tags{"first", "later", "all", "odd", "even"};
};

template <>
struct records::Describe<model::TextFrame> {
  using T = model::TextFrame;
  static constexpr std::string_view name = "TextFrame";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("page_scope", &T::page_scope),
                                            records::field("text", &T::text),
                                            records::field("x_lu", &T::x_lu),
                                            records::field("y_lu", &T::y_lu),
                                            records::field("visible", &T::visible).defaulted(+[] { return true; }),
                                            records::field("page_anchor", &T::page_anchor).defaulted().omit_empty(),
                                            records::field("halign", &T::halign).defaulted().omit_empty(),
                                            records::field("valign", &T::valign).defaulted().omit_empty(),
                                            records::field("credit_type", &T::credit_type).defaulted().omit_empty()};
};

template <>
struct records::Describe<model::frame_token::Literal> {
  static constexpr std::string_view name = "FrameToken::Literal";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("text", &model::frame_token::Literal::text)};
};

template <>
struct records::Describe<model::frame_token::PageNumber> {
  static constexpr std::string_view name = "FrameToken::PageNumber";
  static constexpr bool variant = true;
  static constexpr auto fields =
      std::tuple{records::field("offset", &model::frame_token::PageNumber::offset).defaulted().omit_zero()};
};

template <>
struct records::TaggedDescribe<model::FrameToken> {
  static constexpr std::string_view name = "FrameToken";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 6> tags{"literal",     "title",     "composer",
                                                        "page_number", "part_name", "page_count"};
};

template <>
struct records::Describe<model::PageBanner> {
  using T = model::PageBanner;
  static constexpr std::string_view name = "PageBanner";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),         records::field("kind", &T::kind),
                 records::field("page_scope", &T::page_scope), records::field("left", &T::left).defaulted(),
                 records::field("center", &T::center).defaulted(), records::field("right", &T::right).defaulted()};
};

// Instantiated once, in texts_json.cpp.
QM_RECORD_EXTERN(model::TextObject);
QM_RECORD_EXTERN(model::RehearsalMark);
QM_RECORD_EXTERN(model::TextFrame);
QM_RECORD_EXTERN(model::frame_token::Literal);
QM_RECORD_EXTERN(model::frame_token::PageNumber);
QM_RECORD_EXTERN(model::PageBanner);
