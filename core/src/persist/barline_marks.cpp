// Spelling rules of barline fermatas, mid-measure barlines, the title and
// composer alignments and slurs.
#include <fmt/format.h>

#include "json/error.h"
#include "model/bar_numbers.h"
#include "persist/tie_rules.h"

namespace persist::ties_detail {

namespace {

std::string shape_text(const std::optional<std::string>& shape) {
  return shape ? fmt::format("Some({})", json::quoted(*shape)) : std::string("None");
}

// Compared as fractions; a stored denominator below 1 is never inside a bar.
bool within(rational::Rational offset, rational::Rational duration) {
  if (offset.d < 1 || duration.d < 1) return false;
  return offset.n >= 0 && offset <= duration;
}

}  // namespace

Check validate_barline_marks(const model::Document& doc) {
  for (const auto& f : doc.barline_fermatas) {
    if (f.location != "left" && f.location != "right" && f.location != "middle")
      return std::unexpected(fmt::format("barline fermata {} has invalid location {}", f.id, json::quoted(f.location)));
    const auto shape = f.shape ? std::optional<std::string_view>(*f.shape) : std::nullopt;
    if (!model::fermata_smufl_glyph(shape, f.inverted))
      return std::unexpected(fmt::format("barline fermata {} has unknown shape {}", f.id, shape_text(f.shape)));
  }
  for (const auto& b : doc.mid_measure_barlines) {
    const model::Measure* bar = doc.measure(b.measure_id);
    if (!bar) return std::unexpected(fmt::format("mid-measure barline {} names unknown measure {}", b.id, b.measure_id));
    if (!within(b.offset, bar->duration))
      return std::unexpected(fmt::format("mid-measure barline {} offset outside measure {}", b.id, b.measure_id));
  }
  return {};
}

Check validate_alignments(const model::Document& doc) {
  for (const auto& [field, value] : {std::pair<std::string_view, const std::optional<std::string>*>{"title_halign", &doc.title_halign},
                                     {"composer_halign", &doc.composer_halign}}) {
    if (!*value) continue;
    const std::string& v = **value;
    if (v != "left" && v != "right" && v != "center")
      return std::unexpected(fmt::format("{} has invalid alignment {}", field, json::quoted(v)));
  }
  return {};
}

Check check_slur(const model::Slur& slur, const model::Event* from, const model::Event* to) {
  if (!from || !to || from->kind != "note" || to->kind != "note")
    return std::unexpected(fmt::format("slur {} must join notes", slur.id));
  return {};
}

}  // namespace persist::ties_detail
