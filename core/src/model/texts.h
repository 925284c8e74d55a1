#pragma once
// Texts of a score: text items and rehearsal marks at an anchor, text frames
// placed on the pages of a scope, and page banners (headers and footers) made
// of token lists.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "model/events.h"

namespace model {

struct TextObject {
  std::string id;
  Anchor anchor;
  std::string style_id;
  std::string text;
  bool visible = false;

  friend bool operator==(const TextObject&, const TextObject&) = default;
};

// A rehearsal mark; the label "auto" asks for the next automatic letter.
struct RehearsalMark {
  std::string id;
  Anchor anchor;
  std::string label;

  friend bool operator==(const RehearsalMark&, const RehearsalMark&) = default;
};

enum class PageScope : std::uint8_t { First, Later, All, Odd, Even };

struct TextFrame {
  std::string id;
  PageScope page_scope = PageScope::First;
  std::string text;
  std::int64_t x_lu = 0;
  std::int64_t y_lu = 0;
  bool visible = true;
  std::string page_anchor;
  std::string halign;
  std::string valign;
  std::string credit_type;

  friend bool operator==(const TextFrame&, const TextFrame&) = default;
};

// The tokens a banner slot is built from.
namespace frame_token {
struct Literal {
  std::string text;
  friend bool operator==(const Literal&, const Literal&) = default;
};
struct Title {
  friend bool operator==(const Title&, const Title&) = default;
};
struct Composer {
  friend bool operator==(const Composer&, const Composer&) = default;
};
struct PageNumber {
  std::int32_t offset = 0;  // added to the page number shown
  friend bool operator==(const PageNumber&, const PageNumber&) = default;
};
struct PartName {
  friend bool operator==(const PartName&, const PartName&) = default;
};
struct PageCount {
  friend bool operator==(const PageCount&, const PageCount&) = default;
};
}  // namespace frame_token

using FrameToken = std::variant<frame_token::Literal, frame_token::Title, frame_token::Composer,
                                frame_token::PageNumber, frame_token::PartName, frame_token::PageCount>;

// A header or footer; each slot is a run of tokens.
struct PageBanner {
  std::string id;
  std::string kind;
  PageScope page_scope = PageScope::First;
  std::vector<FrameToken> left;
  std::vector<FrameToken> center;
  std::vector<FrameToken> right;

  friend bool operator==(const PageBanner&, const PageBanner&) = default;
};

}  // namespace model
