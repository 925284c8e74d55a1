// Page specifications: the default page, each validation rule at its edge,
// the page of a layout, where placed content lands on a page; layout, scope,
// lyric-line, banner and frame lookups; the cast-off restart list.

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "model/cast_off.h"
#include "model/page_lookups.h"

namespace {

using lookups_fixture::new_document;
using lookups_fixture::piano_score;
using model::PageSpec;

TEST(PageSpecs, DefaultPageIsUsLetterAndValid) {
  const PageSpec p = model::default_page();
  EXPECT_EQ(p.id, "page_spec_default");
  EXPECT_EQ(p.width_lu, 612 * 1024);
  EXPECT_EQ(p.height_lu, 792 * 1024);
  EXPECT_EQ(p.margins_lu, (model::PageMargins{36864, 36864, 36864, 36864}));
  EXPECT_EQ(p.reference_staff_space_lu, 8192);
  EXPECT_EQ(p.min_staff_space_lu, 6144);
  EXPECT_FALSE(p.even_margins_lu);
  EXPECT_FALSE(p.first_page_number);
  EXPECT_EQ(model::validate_page_spec(p), std::nullopt);
}

TEST(PageSpecs, EachRuleAtItsEdge) {
  struct Case {
    const char* name;
    std::function<void(PageSpec&)> change;
    std::optional<std::string> message;
  };
  const auto even = [](std::int64_t left, std::int64_t right) {
    return [=](PageSpec& p) { p.even_margins_lu = model::PageMargins{36864, right, 36864, left}; };
  };
  const Case cases[] = {
      {"zero width", [](PageSpec& p) { p.width_lu = 0; }, "page 0 \u00d7 811008 LU is not a positive size"},
      {"negative height", [](PageSpec& p) { p.height_lu = -1; }, "page 626688 \u00d7 -1 LU is not a positive size"},
      {"widest page", [](PageSpec& p) { p.width_lu = 14745600; }, std::nullopt},
      {"one LU wider",
       [](PageSpec& p) { p.width_lu = 14745601; },
       "page 14745601 \u00d7 811008 LU exceeds the PDF page limit of 14745600 LU (14 400 pt)"},
      {"negative margin",
       [](PageSpec& p) { p.margins_lu.bottom = -1; },
       "page margins must be non-negative and leave a printable area"},
      {"margins fill the width",
       [](PageSpec& p) { p.margins_lu.left = p.margins_lu.right = 626688 / 2; },
       "page margins must be non-negative and leave a printable area"},
      {"huge margins do not wrap",
       [](PageSpec& p) { p.margins_lu.left = p.margins_lu.right = INT64_MAX; },
       "page margins must be non-negative and leave a printable area"},
      {"even margins keep the sum", even(40000, 33728), std::nullopt},
      {"even margins change the sum",
       even(40000, 36864),
       "even-page margins must be non-negative, leave a printable height, and keep the odd pages' left + right"},
      {"first page 0", [](PageSpec& p) { p.first_page_number = 0; }, "first_page_number counts from 1"},
      {"first page 1", [](PageSpec& p) { p.first_page_number = 1; }, std::nullopt},
      {"first page 2", [](PageSpec& p) { p.first_page_number = 2; }, std::nullopt},
      {"equal staff spaces", [](PageSpec& p) { p.min_staff_space_lu = 8192; }, std::nullopt},
      {"minimum 0",
       [](PageSpec& p) { p.min_staff_space_lu = 0; },
       "staff space needs 0 < min_staff_space_lu (0) <= reference_staff_space_lu (8192)"},
      {"128 steps", [](PageSpec& p) { p.reference_staff_space_lu = 6144 + 23221; }, std::nullopt},
      {"129 steps",
       [](PageSpec& p) { p.reference_staff_space_lu = 6144 + 23222; },
       "auto-fit from 29366 to 6144 LU needs 129 steps of 0.0625 mm, more than the 128 allowed"},
  };
  for (const auto& c : cases) {
    PageSpec p = model::default_page();
    c.change(p);
    EXPECT_EQ(model::validate_page_spec(p), c.message) << c.name;
  }
}

TEST(PageSpecs, AutofitSteps) {
  PageSpec p = model::default_page();
  p.min_staff_space_lu = 8192;
  EXPECT_EQ(model::autofit_steps(p), 0u);
  p.min_staff_space_lu = 9000;  // above the reference: no steps
  EXPECT_EQ(model::autofit_steps(p), 0u);
  p.reference_staff_space_lu = 6144 + 23221;
  p.min_staff_space_lu = 6144;
  EXPECT_EQ(model::autofit_steps(p), 128u);
  p.reference_staff_space_lu = INT64_MAX;
  p.min_staff_space_lu = INT64_MIN;  // the difference and product need more than 64 bits
  EXPECT_GT(model::autofit_steps(p), 128u);
}

TEST(PageSpecs, PageOfALayoutAndTheDocumentCheck) {
  model::Document d = new_document();
  auto found = model::page_spec_for(d, "layout_score");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (model::LayoutPageSpec{model::default_page(), false}));
  EXPECT_EQ(model::check_page_specs(d), std::nullopt);

  PageSpec a4 = model::default_page();
  a4.id = "a4";
  a4.width_lu = 595 * 1024;
  d.page_specs.push_back(a4);
  d.layout_page_specs["layout_score"] = "a4";
  found = model::page_spec_for(d, "layout_score");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (model::LayoutPageSpec{a4, true}));

  d.page_specs.front().first_page_number = 0;
  EXPECT_EQ(model::check_page_specs(d), "schema_invalid: page_spec a4: first_page_number counts from 1");

  d.layout_page_specs["layout_part"] = "missing";
  const std::string dangling = "dangling_reference: layout layout_part names page_spec missing, which the document "
                               "does not hold";
  EXPECT_EQ(model::page_spec_for(d, "layout_part").error(), dangling);
  // Layouts are checked in id order: "layout_part" before "layout_score".
  EXPECT_EQ(model::check_page_specs(d), dangling);
}

TEST(PageSpecs, ContentOriginChoosesEvenMarginsByPageNumber) {
  model::Document d = new_document();
  PageSpec p = model::default_page();
  p.id = "p";
  p.even_margins_lu = model::PageMargins{1000, 36864, 36864, 2000};
  d.page_specs.push_back(p);
  d.layout_page_specs["layout_score"] = "p";
  const double s = 8192;
  const auto origin = [&](bool later) { return model::content_origin_on_page(d, "layout_score", 1024, -512, later); };
  // Pages counted from 1: the first page is odd, the later page even.
  EXPECT_DOUBLE_EQ(origin(false).x, 36864 + 12 * s + s);
  EXPECT_DOUBLE_EQ(origin(false).y, 36864 + 2 * s - s / 2);
  EXPECT_DOUBLE_EQ(origin(true).x, 2000 + 12 * s + s);
  EXPECT_DOUBLE_EQ(origin(true).y, 1000 + 2 * s - s / 2);
  d.page_specs.front().first_page_number = 2;
  EXPECT_DOUBLE_EQ(origin(false).x, 2000 + 12 * s + s);
  EXPECT_DOUBLE_EQ(origin(true).x, 36864 + 12 * s + s);
  EXPECT_EQ(origin(true).spec.id, "p");
  // An unknown layout, or one whose page is missing, is placed on the default page.
  EXPECT_EQ(model::content_origin_on_page(d, "nowhere", 0, 0, false).spec, model::default_page());
  d.page_specs.clear();
  EXPECT_EQ(model::content_origin_on_page(d, "layout_score", 0, 0, false).spec, model::default_page());
}

TEST(LayoutLookups, ScoreLayoutId) {
  model::Document d = new_document();
  EXPECT_EQ(model::score_layout_id(d), "layout_score");
  d.layouts.clear();
  EXPECT_EQ(model::score_layout_id(d), "layout_score");
  d.layouts = {model::Layout{.id = "violin", .kind = "part"}, model::Layout{.id = "flute", .kind = "part"}};
  EXPECT_EQ(model::score_layout_id(d), "violin");
  d.layouts.push_back(model::Layout{.id = "full", .kind = "score"});
  EXPECT_EQ(model::score_layout_id(d), "full");
  EXPECT_EQ(model::layout(d, "flute"), &d.layouts[1]);
  EXPECT_EQ(model::layout(d, "oboe"), nullptr);
}

TEST(LayoutLookups, StavesOfALayout) {
  model::Document d = piano_score();
  d.assignments.push_back(model::Assignment{.id = "a2"});
  d.staffs.push_back(model::Staff{"s3", "a2", "treble"});
  d.layouts.push_back(model::Layout{.id = "part_a2", .kind = "part"});
  EXPECT_EQ(model::layout_staff_ids(d, "nowhere"), std::nullopt);
  // No assignments: every staff.
  EXPECT_EQ(model::layout_staff_ids(d, "part_a2"), (std::vector<std::string>{"s1", "s2", "s3"}));
  EXPECT_EQ(model::layout_staff_ids(d, "layout_score"), (std::vector<std::string>{"s1", "s2"}));
  // Only the first projection into the layout adds its assignment.
  d.projections.push_back(model::Projection{.id = "p1", .assignment_id = "a2", .layout_id = "layout_score"});
  d.projections.push_back(model::Projection{.id = "p2", .assignment_id = "a9", .layout_id = "layout_score"});
  EXPECT_EQ(model::layout_staff_ids(d, "layout_score"), (std::vector<std::string>{"s1", "s2", "s3"}));
  d.projections.front().layout_id = "elsewhere";
  EXPECT_EQ(model::layout_staff_ids(d, "layout_score"), (std::vector<std::string>{"s1", "s2"}));
}

TEST(LayoutLookups, StyleScopesOfLayouts) {
  model::Document d = new_document();
  using model::StyleScope;
  EXPECT_EQ(model::style_scope_records(d),
            (std::vector<StyleScope>{{"new-project-default", {}}, {"layout_score", "new-project-default"}}));
  // Scopes the document defines are kept as they are; a layout without a
  // profile gets a scope without a parent.
  d.style_scopes = {StyleScope{"layout_score", "house"}};
  d.layouts.push_back(model::Layout{.id = "bare", .kind = "part"});
  d.layouts.push_back(model::Layout{.id = "viola", .kind = "part", .profile_id = "part"});
  EXPECT_EQ(model::style_scope_records(d),
            (std::vector<StyleScope>{{"layout_score", "house"},
                                     {"new-project-default", {}},
                                     {"bare", {}},
                                     {"part", {}},
                                     {"viola", "part"}}));
}

TEST(LayoutLookups, LyricLinesBannersAndFrames) {
  model::Document d = new_document();
  EXPECT_EQ(model::lyric_line_style(d, "verse"), (model::LyricLineLook{false, false}));
  d.lyric_line_styles = {{"verse", true, false}, {"verse", false, true}, {"chorus", false, true}};
  EXPECT_EQ(model::lyric_line_style(d, "verse"), (model::LyricLineLook{true, false}));
  EXPECT_EQ(model::lyric_line_style(d, "chorus"), (model::LyricLineLook{false, true}));

  d.page_banners.push_back(model::PageBanner{.id = "head", .kind = "header"});
  d.page_banners.push_back(model::PageBanner{.id = "head", .kind = "footer"});
  ASSERT_NE(model::page_banner(d, "head"), nullptr);
  EXPECT_EQ(model::page_banner(d, "head")->kind, "header");
  EXPECT_EQ(model::page_banner(d, "foot"), nullptr);
  d.text_frames.push_back(model::TextFrame{.id = "credit", .text = "Words"});
  EXPECT_EQ(model::text_frame(d, "credit"), &d.text_frames.front());
  EXPECT_EQ(model::text_frame(d, "head"), nullptr);
}

TEST(CastOff, RestartsFromThePositionAndStopsWhereTheRestIsAsRemembered) {
  struct Case {
    std::size_t count, from;
    std::vector<std::size_t> remembered;
    casting::CastOff expected;
  };
  const Case cases[] = {
      {10, 4, {4, 5, 6}, {{4, 5, 6}, 4, 3, true}},
      {10, 4, {4, 6}, {{4, 5, 6, 7, 8, 9}, 4, 6, false}},
      {10, 4, {1, 2, 4, 5, 6}, {{4, 5, 6}, 4, 3, true}},  // positions before the start are dropped
      {10, 12, {1, 2}, {{}, 10, 0, false}},
      {3, 0, {}, {{0, 1, 2}, 0, 3, false}},
  };
  for (const auto& c : cases) {
    casting::CastOffState state{c.count, c.remembered};
    EXPECT_EQ(casting::cast_off(state, c.from), c.expected) << c.count << " from " << c.from;
    EXPECT_EQ(state.remembered, c.expected.positions);
  }
}

}  // namespace
