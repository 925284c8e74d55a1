#pragma once
// Page specifications (the default page, their rules and messages, the one a
// layout uses) and the small lookups over layouts and their styling that the
// rest of the core asks for. Lookups give none or a stated default for ids
// that name nothing; only the page specification of a layout can refuse.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/layouts.h"
#include "model/lyrics.h"
#include "model/pages.h"
#include "model/styles.h"
#include "model/texts.h"

namespace model {

struct Document;

// The largest page side: the PDF page limit of 14 400 pt.
inline constexpr std::int64_t kMaxPageSideLu = 14745600;
inline constexpr std::uint64_t kMaxAutofitSteps = 128;

// US Letter with half-inch margins and an 8 pt staff space.
PageSpec default_page();
// None when the page is valid, else the message of the first broken rule.
std::optional<std::string> validate_page_spec(const PageSpec& spec);
// Steps of 0.0625 mm from the reference down to the minimum staff space.
std::uint64_t autofit_steps(const PageSpec& spec);

struct LayoutPageSpec {
  PageSpec spec;
  bool explicit_ = false;  // false: the layout names none and gets the default

  friend bool operator==(const LayoutPageSpec&, const LayoutPageSpec&) = default;
};

// Refuses only when the layout names a page specification the document lacks.
std::expected<LayoutPageSpec, std::string> page_spec_for(const Document& doc, std::string_view layout_id);
// The first refusal or broken rule over the layouts that name a page.
std::optional<std::string> check_page_specs(const Document& doc);

// The layout's page as engraving resolves it; the default page when the
// layout is unknown or its page cannot be found.
PageSpec page_spec_as_engraved(const Document& doc, std::string_view layout_id);

struct PagePosition {
  double x = 0;
  double y = 0;
  PageSpec spec;  // the page the position was measured on
};

// Where content placed at (x, y) staff-space units (1/1024 of the staff
// space) lands on the first page, or on a later page.
PagePosition content_origin_on_page(const Document& doc, std::string_view layout_id, std::int64_t x,
                                    std::int64_t y, bool later_page);

const Layout* layout(const Document& doc, std::string_view layout_id);
std::string score_layout_id(const Document& doc);
// Staves the layout shows; all staves when its assignments give none.
std::optional<std::vector<std::string>> layout_staff_ids(const Document& doc, std::string_view layout_id);
// The document's scopes, plus a scope for every layout under its profile's.
std::vector<StyleScope> style_scope_records(const Document& doc);

struct LyricLineLook {
  bool italic = false;
  bool above = false;

  friend bool operator==(const LyricLineLook&, const LyricLineLook&) = default;
};

LyricLineLook lyric_line_style(const Document& doc, std::string_view line_id);
const PageBanner* page_banner(const Document& doc, std::string_view banner_id);
const TextFrame* text_frame(const Document& doc, std::string_view frame_id);

}  // namespace model
