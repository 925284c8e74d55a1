#include "model/pass_override_lookups.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "model/document.h"
#include "model/ensemble_lookups.h"
#include "model/passes_json.h"
#include "model/score_time.h"
#include "model/unicode_text.h"
#include "records/api.h"

namespace model {
namespace {

// The levels the playback profile knows; compound accents count as the
// level that follows them.
bool is_playback_level(std::string_view text) {
  static constexpr std::array<std::string_view, 21> kKnown = {
      "p",  "pp",  "ppp", "pppp", "ppppp", "pppppp", "f",  "ff", "fff",  "ffff", "fffff",
      "ffffff", "mp", "mf", "pf", "n", "fp", "sfp", "fzp", "sfzp", "sfpp"};
  const std::string_view trimmed = trim_unicode_space(text);
  return std::find(kKnown.begin(), kKnown.end(), trimmed) != kKnown.end();
}

const json::Value* passage_alternative(const Document& doc, std::string_view id) {
  for (const auto& alt : doc.passage_alternatives) {
    const json::Value* alt_id = alt.get("id");
    if (alt_id && alt_id->is_string() && alt_id->as_string() == id) return &alt;
  }
  return nullptr;
}

bool alternative_covers(const json::Value& alt, std::string_view measure_id) {
  const json::Value* ids = alt.get("measure_ids");
  if (!ids || !ids->is_array()) return false;
  return std::any_of(ids->as_array().begin(), ids->as_array().end(),
                     [&](const json::Value& v) { return v.is_string() && v.as_string() == measure_id; });
}

bool in_range(const Document& doc, const PassOverride& o, const Measure& bar) {
  const Measure* start = doc.measure(o.start_measure_id);
  const Measure* end = doc.measure(o.end_measure_id);
  return start && end && start->order <= bar.order && bar.order <= end->order;
}

bool lists_pass(const PassOverride& o, std::uint32_t pass) {
  return std::find(o.passes.begin(), o.passes.end(), pass) != o.passes.end();
}

bool distinct_from_one(const std::vector<std::uint32_t>& passes) {
  if (passes.empty()) return false;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    if (passes[i] == 0) return false;
    if (std::find(passes.begin() + static_cast<std::ptrdiff_t>(i) + 1, passes.end(), passes[i]) != passes.end())
      return false;
  }
  return true;
}

std::string bar_label(const Document& doc, const std::string& measure_id) {
  if (auto n = display_bar_number(doc, measure_id)) return fmt::format("{}", *n);
  return measure_id;
}

std::string effect_text(const PassEffect& effect, const Document& doc) {
  if (std::holds_alternative<pass_effect::Tacet>(effect)) return "Silent";
  if (const auto* d = std::get_if<pass_effect::Dynamic>(&effect)) return fmt::format("Plays {}", d->level);
  const auto& v = std::get<pass_effect::Variant>(effect);
  const json::Value* alt = passage_alternative(doc, v.variant_id);
  const json::Value* name = alt ? alt->get("name") : nullptr;
  return fmt::format("Plays {}", name && name->is_string() ? name->as_string() : v.variant_id);
}

}  // namespace

std::expected<void, std::string> validate_pass_overrides(const Document& doc) {
  for (std::size_t i = 0; i < doc.pass_overrides.size(); ++i) {
    const PassOverride& o = doc.pass_overrides[i];
    const bool duplicate = std::any_of(doc.pass_overrides.begin(), doc.pass_overrides.begin() + static_cast<std::ptrdiff_t>(i),
                                       [&](const PassOverride& earlier) { return earlier.id == o.id; });
    if (o.id.empty() || duplicate) return std::unexpected(fmt::format("invalid or duplicate pass override {}", o.id));
    if (!assignment(doc, o.assignment_id))
      return std::unexpected(fmt::format("pass override {} names missing part {}", o.id, o.assignment_id));
    const Measure* start = doc.measure(o.start_measure_id);
    const Measure* end = doc.measure(o.end_measure_id);
    if (!start || !end || start->order > end->order)
      return std::unexpected(fmt::format("pass override {} names bars {}..{} out of order or missing", o.id,
                                         o.start_measure_id, o.end_measure_id));
    if (!distinct_from_one(o.passes))
      return std::unexpected(fmt::format("pass override {} needs distinct passes from 1", o.id));
    if (const auto* d = std::get_if<pass_effect::Dynamic>(&o.effect); d && !is_playback_level(d->level))
      return std::unexpected(fmt::format("pass override {} names unknown dynamic {}", o.id, d->level));
    if (const auto* v = std::get_if<pass_effect::Variant>(&o.effect); v && !passage_alternative(doc, v->variant_id))
      return std::unexpected(fmt::format("pass override {} names missing alternative {}", o.id, v->variant_id));
  }
  return {};
}

const PassOverride* pass_effect_at(const Document& doc, std::string_view assignment_id, std::string_view measure_id,
                                   std::uint32_t pass) {
  if (doc.pass_overrides.empty()) return nullptr;
  const Measure* bar = doc.measure(measure_id);
  if (!bar) return nullptr;
  for (auto it = doc.pass_overrides.rbegin(); it != doc.pass_overrides.rend(); ++it) {
    if (it->assignment_id != assignment_id || !lists_pass(*it, pass) || !in_range(doc, *it, *bar)) continue;
    if (const auto* v = std::get_if<pass_effect::Variant>(&it->effect)) {
      const json::Value* alt = passage_alternative(doc, v->variant_id);
      return alt && alternative_covers(*alt, measure_id) ? &*it : nullptr;
    }
    return &*it;
  }
  return nullptr;
}

std::string summary(const PassOverride& o, const Document& doc) {
  const std::string start = bar_label(doc, o.start_measure_id);
  const std::string end = bar_label(doc, o.end_measure_id);
  const std::string range = start == end ? fmt::format("bar {}", start) : fmt::format("bars {}-{}", start, end);
  return fmt::format("{} on pass{} {}, {}", effect_text(o.effect, doc), o.passes.size() == 1 ? "" : "es",
                     fmt::join(o.passes, ", "), range);
}

json::Value row(const PassOverride& o, const Document& doc) {
  const Assignment* a = assignment(doc, o.assignment_id);
  json::Array passes;
  passes.reserve(o.passes.size());
  for (std::uint32_t p : o.passes) passes.emplace_back(p);
  return json::Object{
      {"id", o.id},
      {"assignment_id", o.assignment_id},
      {"part", a ? a->instrument.display_name : std::string()},
      {"start_measure_id", o.start_measure_id},
      {"end_measure_id", o.end_measure_id},
      {"passes", std::move(passes)},
      {"effect", records::to_value(o.effect)},
      {"summary", summary(o, doc)},
      {"playback_only", true},
  };
}

std::vector<std::string> playback_only_summaries(const Document& doc, std::span<const std::string> event_ids) {
  std::vector<std::string> out;
  if (doc.pass_overrides.empty()) return out;
  for (const auto& id : event_ids) {
    const Event* e = doc.event(id);
    if (!e) continue;
    const Assignment* a = assignment_for_event(doc, *e);
    const Measure* bar = doc.measure(e->measure_id);
    if (!a || !bar) continue;
    for (const auto& o : doc.pass_overrides) {
      if (o.assignment_id != a->id || !in_range(doc, o, *bar)) continue;
      std::string text = summary(o, doc);
      if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
    }
  }
  return out;
}

}  // namespace model
