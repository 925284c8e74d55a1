#include "model/page_lookups.h"

#include <algorithm>

#include <fmt/format.h>

#include "model/document.h"
#include "model/id_search.h"

namespace model {
namespace {

bool scope_listed(const std::vector<StyleScope>& scopes, std::string_view id) {
  return std::any_of(scopes.begin(), scopes.end(), [&](const StyleScope& s) { return s.id == id; });
}

}  // namespace

PageSpec default_page() {
  PageSpec p;
  p.id = "page_spec_default";
  p.width_lu = 626688;
  p.height_lu = 811008;
  p.margins_lu = PageMargins{36864, 36864, 36864, 36864};
  p.reference_staff_space_lu = 8192;
  p.min_staff_space_lu = 6144;
  return p;
}

std::uint64_t autofit_steps(const PageSpec& spec) {
  // Widened: the two sides are any 64-bit values and the product must not wrap.
  const __int128 d = std::max<__int128>(
      0, static_cast<__int128>(spec.reference_staff_space_lu) - static_cast<__int128>(spec.min_staff_space_lu));
  const __int128 steps = (d * 127 + 23039) / 23040;
  return static_cast<std::uint64_t>(steps);
}

std::optional<std::string> validate_page_spec(const PageSpec& spec) {
  const auto w = spec.width_lu, h = spec.height_lu;
  if (w <= 0 || h <= 0) return fmt::format("page {} \u00d7 {} LU is not a positive size", w, h);
  if (w > kMaxPageSideLu || h > kMaxPageSideLu)
    return fmt::format("page {} \u00d7 {} LU exceeds the PDF page limit of {} LU (14 400 pt)", w, h, kMaxPageSideLu);
  // Sides are at most 2^24 and margins are checked non-negative first, so
  // the sums below are taken in 128 bits only to keep huge margins exact.
  const auto& m = spec.margins_lu;
  const auto sum = [](std::int64_t a, std::int64_t b) { return static_cast<__int128>(a) + b; };
  if (m.top < 0 || m.right < 0 || m.bottom < 0 || m.left < 0 || sum(m.right, m.left) >= w ||
      sum(m.top, m.bottom) >= h)
    return "page margins must be non-negative and leave a printable area";
  if (const auto& e = spec.even_margins_lu) {
    if (e->top < 0 || e->right < 0 || e->bottom < 0 || e->left < 0 || sum(e->top, e->bottom) >= h ||
        sum(e->right, e->left) != sum(m.right, m.left))
      return "even-page margins must be non-negative, leave a printable height, and keep the odd pages' left + "
             "right";
  }
  if (spec.first_page_number && *spec.first_page_number == 0) return "first_page_number counts from 1";
  const auto minimum = spec.min_staff_space_lu, reference = spec.reference_staff_space_lu;
  if (minimum <= 0 || reference < minimum)
    return fmt::format("staff space needs 0 < min_staff_space_lu ({}) <= reference_staff_space_lu ({})", minimum,
                       reference);
  if (reference - minimum > 23221)
    return fmt::format("auto-fit from {} to {} LU needs {} steps of 0.0625 mm, more than the {} allowed", reference,
                       minimum, autofit_steps(spec), kMaxAutofitSteps);
  return std::nullopt;
}

std::expected<LayoutPageSpec, std::string> page_spec_for(const Document& doc, std::string_view layout_id) {
  const auto entry = doc.layout_page_specs.find(std::string(layout_id));
  if (entry == doc.layout_page_specs.end()) return LayoutPageSpec{default_page(), false};
  if (const PageSpec* spec = first_with_id(doc.page_specs, entry->second)) return LayoutPageSpec{*spec, true};
  return std::unexpected(fmt::format("dangling_reference: layout {} names page_spec {}, which the document does not hold",
                                     layout_id, entry->second));
}

std::optional<std::string> check_page_specs(const Document& doc) {
  for (const auto& [layout_id, spec_id] : doc.layout_page_specs) {
    auto found = page_spec_for(doc, layout_id);
    if (!found) return found.error();
    if (auto message = validate_page_spec(found->spec))
      return fmt::format("schema_invalid: page_spec {}: {}", found->spec.id, *message);
  }
  return std::nullopt;
}

PageSpec page_spec_as_engraved(const Document& doc, std::string_view layout_id) {
  // The engraver's automatic staff size is applied where pages are laid out;
  // the document alone knows only the specification the layout names.
  if (!layout(doc, layout_id)) return default_page();
  auto found = page_spec_for(doc, layout_id);
  return found ? std::move(found->spec) : default_page();
}

PagePosition content_origin_on_page(const Document& doc, std::string_view layout_id, std::int64_t x,
                                    std::int64_t y, bool later_page) {
  PageSpec spec = page_spec_as_engraved(doc, layout_id);
  const bool first_even = spec.first_page_number && *spec.first_page_number % 2 == 0;
  const bool even_page = later_page != first_even;
  const PageMargins& m = even_page && spec.even_margins_lu ? *spec.even_margins_lu : spec.margins_lu;
  const double s = static_cast<double>(std::max<std::int64_t>(spec.reference_staff_space_lu, 1));
  const double x_page = static_cast<double>(m.left) + 12 * s + static_cast<double>(x) * s / 1024;
  const double y_page = static_cast<double>(m.top) + 2 * s + static_cast<double>(y) * s / 1024;
  return PagePosition{x_page, y_page, std::move(spec)};
}

const Layout* layout(const Document& doc, std::string_view layout_id) { return first_with_id(doc.layouts, layout_id); }

std::string score_layout_id(const Document& doc) {
  if (doc.layouts.empty()) return "layout_score";
  for (const auto& l : doc.layouts)
    if (l.kind == "score") return l.id;
  return doc.layouts.front().id;
}

std::optional<std::vector<std::string>> layout_staff_ids(const Document& doc, std::string_view layout_id) {
  const Layout* l = layout(doc, layout_id);
  if (!l) return std::nullopt;
  std::vector<std::string> assignment_ids = l->assignment_ids;
  for (const auto& p : doc.projections) {
    if (p.layout_id != layout_id) continue;
    if (!lists_id(assignment_ids, p.assignment_id)) assignment_ids.push_back(p.assignment_id);
    break;
  }
  std::vector<std::string> out;
  for (const auto& s : doc.staffs)
    if (lists_id(assignment_ids, s.assignment_id)) out.push_back(s.id);
  if (out.empty())
    for (const auto& s : doc.staffs) out.push_back(s.id);
  return out;
}

std::vector<StyleScope> style_scope_records(const Document& doc) {
  std::vector<StyleScope> scopes = doc.style_scopes;
  for (const auto& l : doc.layouts) {
    if (!l.profile_id.empty() && !scope_listed(scopes, l.profile_id)) scopes.push_back(StyleScope{l.profile_id, {}});
    if (!scope_listed(scopes, l.id)) {
      std::optional<std::string> parent;
      if (!l.profile_id.empty()) parent = l.profile_id;
      scopes.push_back(StyleScope{l.id, std::move(parent)});
    }
  }
  return scopes;
}

LyricLineLook lyric_line_style(const Document& doc, std::string_view line_id) {
  for (const auto& s : doc.lyric_line_styles)
    if (s.line_id == line_id) return LyricLineLook{s.italic, s.above};
  return {};
}

const PageBanner* page_banner(const Document& doc, std::string_view banner_id) {
  return first_with_id(doc.page_banners, banner_id);
}

const TextFrame* text_frame(const Document& doc, std::string_view frame_id) {
  return first_with_id(doc.text_frames, frame_id);
}

}  // namespace model
