// The structural check of a candidate document: identities, references
// between tables, the fit of events in their bars and voices, the anchors of
// relations and markings, a few spellings, and the validators of the
// subsystems that own other rules, in a fixed order. The first failure is the
// answer.

#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "json/error.h"
#include "model/chord_lookups.h"
#include "model/grace_validation.h"
#include "model/page_lookups.h"
#include "model/timing_validation.h"
#include "model/visual_only_xml.h"
#include "persist/events_stage.h"
#include "persist/instrument_changes.h"
#include "persist/interchange_sources.h"
#include "persist/measure_orders.h"
#include "persist/relation_anchors.h"
#include "persist/schema_stage.h"
#include "persist/seams/linked_passages.h"
#include "persist/seams/source_correction.h"
#include "persist/seams/variants.h"
#include "persist/ties.h"
#include "persist/tuplets.h"
#include "persist/unique_ids.h"
#include "persist/validate.h"
#include "promises/promise.h"

namespace persist {

std::string relation_anchor_message(std::string_view relation_id) {
  return fmt::format("relation {} has a missing or identical event anchor", relation_id);
}

namespace {

#define QM_CHECK(expr)                                                                                               \
  do {                                                                                                               \
    if (auto qm_check_result = (expr); !qm_check_result) return std::unexpected(std::move(qm_check_result.error())); \
  } while (false)

constexpr auto id_of = [](const auto& row) -> const std::string& { return row.id; };

// Events by identity, the first in table order winning as in the document's
// own lookup; built once per step so that many lookups stay linear.
using EventIndex = std::unordered_map<std::string_view, const model::Event*>;
EventIndex index_events(const model::Document& doc) {
  EventIndex by_id;
  by_id.reserve(doc.events->size());
  for (const model::SharedEvent& e : *doc.events) by_id.try_emplace(e->id, &e.read());
  return by_id;
}

template <class Relation>
Check relation_anchors(const std::vector<Relation>& table, const IdSet& event_ids) {
  for (const Relation& r : table)
    if (!relation_anchors_hold(r.from_event, r.to_event, event_ids))
      return std::unexpected(relation_anchor_message(r.id));
  return {};
}

Check promise_kinds(const std::vector<promises::Promise>& list) {
  for (const promises::Promise& p : list) {
    const std::optional<std::string_view> fits = promises::Relation::kind_name(p.relation);
    if (fits && p.kind == *fits) continue;
    // A relation whose variant cannot be read fits no kind.
    return std::unexpected(fmt::format("promise {} declares kind {} but its relation is {}", p.id, p.kind,
                                       fits ? *fits : std::string_view("unreadable")));
  }
  return {};
}

Check glissando_spellings(const model::Document& doc) {
  for (const model::GlissandoLine& g : doc.glissandos) {
    if (g.kind != "slide" && g.kind != "glissando")
      return std::unexpected(fmt::format("glissando {} has an unknown kind {}", g.id, g.kind));
    if (g.line != "straight" && g.line != "wavy")
      return std::unexpected(fmt::format("glissando {} has an unknown line style {}", g.id, g.line));
  }
  return {};
}

Check arpeggio_directions(const model::Document& doc) {
  for (const model::Arpeggio& a : doc.arpeggios)
    if (a.direction != "up" && a.direction != "down" && a.direction != "none" && a.direction != "plain")
      return std::unexpected(fmt::format("arpeggio {} has an unknown direction {}", a.id, a.direction));
  return {};
}

std::string text_member(const json::Value& v, std::string_view key) {
  const json::Value* m = v.get(key);
  return m && m->is_string() ? m->as_string() : std::string();
}

Check marking_anchors(const model::Document& doc, const IdSet& events) {
  auto missing = [](std::string_view id) {
    return std::unexpected(fmt::format("marking {} has a missing event anchor", id));
  };
  for (const auto& m : doc.dynamics)
    if (!contains(events, m.anchor_event_id)) return missing(m.id);
  for (const auto& m : doc.articulations)
    if (!contains(events, m.anchor_event_id)) return missing(m.id);
  for (const auto& m : doc.tremolos)
    if (!contains(events, m.anchor_event_id)) return missing(m.id);
  for (const auto& m : doc.lyrics)
    if (!contains(events, m.event_id)) return missing(m.id);
  for (const auto& m : doc.ornaments)
    if (!contains(events, m.anchor_event_id)) return missing(m.id);
  for (const json::Value& m : doc.techniques)
    if (!contains(events, text_member(m, "anchor_event_id"))) return missing(text_member(m, "id"));
  for (const auto& m : doc.arpeggios)
    if (!contains(events, m.event_id)) return missing(m.id);
  return {};
}

Check two_note_tremolos(const model::Document& doc) {
  // Partners counted once per (kind, pair_id): many tremolos stay linear.
  std::unordered_map<std::string, std::unordered_map<std::string_view, std::uint64_t>> count_of;
  for (const model::Tremolo& t : doc.tremolos)
    if ((t.kind == "start" || t.kind == "stop") && !t.pair_id.empty()) ++count_of[t.kind][t.pair_id];
  for (const model::Tremolo& t : doc.tremolos) {
    if (t.kind != "start" && t.kind != "stop") continue;
    const std::string partner = t.kind == "start" ? "stop" : "start";
    std::uint64_t count = 0;
    if (!t.pair_id.empty())
      if (auto kind = count_of.find(partner); kind != count_of.end())
        if (auto n = kind->second.find(t.pair_id); n != kind->second.end()) count = n->second;
    if (count != 1)
      return std::unexpected(
          fmt::format("tremolo {} ({}) has {} `{}` partners for pair_id {}; a two-note tremolo needs exactly one", t.id,
                      t.kind, count, partner, json::quoted(t.pair_id)));
  }
  return {};
}

Check wavy_line_ends(const model::Document& doc, const IdSet& events) {
  for (const model::Ornament& o : doc.ornaments)
    if (o.wavy_line_end_event_id && !contains(events, *o.wavy_line_end_event_id))
      return std::unexpected(
          fmt::format("ornament {} wavy-line end {} does not exist", o.id, *o.wavy_line_end_event_id));
  return {};
}

Check cross_staff_records(const model::Document& doc) {
  for (const model::CrossStaffNote& record : doc.cross_staff)
    if (auto fault = doc.cross_staff_fault(record)) return std::unexpected(std::move(*fault));
  return {};
}

Check accidental_displays(const model::Document& doc) {
  if (doc.accidental_displays.empty()) return {};
  const EventIndex by_id = index_events(doc);
  for (const model::AccidentalDisplay& a : doc.accidental_displays) {
    const auto it = by_id.find(a.event_id);
    if (it == by_id.end())
      return std::unexpected(fmt::format("accidental display {} has a missing event anchor", a.id));
    const std::size_t count = it->second->pitches.size();
    if (a.pitch_index >= count)
      return std::unexpected(fmt::format("accidental display {} names pitch_index {} but {} has {} pitches", a.id,
                                         a.pitch_index, a.event_id, count));
  }
  return {};
}

Check irregular_ids(const model::Document& doc, const IdSet& bars) {
  for (const std::string& id : doc.irregular_measure_ids)
    if (!contains(bars, id)) return std::unexpected(fmt::format("irregular_measure_ids names missing measure {}", id));
  for (const std::string& id : doc.deliberate_irregular_ids)
    if (!contains(bars, id))
      return std::unexpected(fmt::format("deliberate_irregular_ids names missing measure {}", id));
  return {};
}

Check part_tree(const model::Document& doc, const IdSet& staffs, const IdSet& players) {
  for (const model::Voice& v : doc.voices)
    if (!contains(staffs, v.staff_id)) return std::unexpected(fmt::format("voice {} refers to a missing staff", v.id));
  for (const model::Staff& s : doc.staffs)
    if (!contains(players, s.assignment_id))
      return std::unexpected(fmt::format("staff {} refers to a missing player", s.id));
  return {};
}

Check visual_only_graphics(const model::Document& doc) {
  auto invalid = [](std::string_view id, std::string_view error) {
    return std::unexpected(fmt::format("graphic {} has invalid visual_only XML: {}", id, error));
  };
  for (const auto& [key, source] : doc.visual_only_sources)
    if (auto ok = model::validate_visual_only_xml(source.source_xml, source.source_tag); !ok)
      return invalid(key, ok.error());
  for (const model::GraphicObject& g : doc.graphics) {
    if (g.kind != "visual_only" && g.capability != "visual_only") continue;
    const model::VisualOnlySource* source = model::visual_only_source(doc, g.id);
    if (!source)
      return std::unexpected(fmt::format("graphic {} is visual_only but missing visual_only_sources entry", g.id));
    if (auto ok = model::validate_visual_only_xml(source->source_xml, source->source_tag); !ok)
      return invalid(g.id, ok.error());
  }
  return {};
}

Check chord_anchors(const model::Document& doc) {
  std::optional<EventIndex> by_id;
  for (const model::ChordSymbol& c : doc.chords) {
    if (!c.offset) continue;
    if (!by_id) by_id = index_events(doc);
    const auto it = by_id->find(c.anchor.event_id);
    if (!model::chord_anchor_holds(it == by_id->end() ? nullptr : it->second, c))
      return std::unexpected(fmt::format("chord symbol {} lies outside its event {}", c.id, c.anchor.event_id));
  }
  return {};
}

Check page_specs(const model::Document& doc) {
  if (auto message = model::check_page_specs(doc)) return std::unexpected(std::move(*message));
  return {};
}

Check measure_orders(const model::Document& doc) {
  const auto clashes = duplicate_measure_orders(doc, true);
  if (!clashes.empty()) return std::unexpected(duplicate_measure_order_message(*clashes.front()));
  return {};
}

}  // namespace

Check validate_candidate_cached(const model::Document& doc, const schema::ContractSchema& schema) {
  QM_CHECK(model::validate_timing_tracks(doc));
  QM_CHECK(source_correction::validate(doc, schema));
  QM_CHECK(validate_interchange_sources(doc));
  QM_CHECK(validate_schema_incremental(doc, schema));
  QM_CHECK(variants::validate(doc));
  QM_CHECK(page_specs(doc));

  auto bars = unique_ids("bar", doc.measures, id_of);
  if (!bars) return std::unexpected(std::move(bars.error()));
  QM_CHECK(measure_orders(doc));
  auto voices = unique_ids("voice", doc.voices, id_of);
  if (!voices) return std::unexpected(std::move(voices.error()));
  auto staffs = unique_ids("staff", doc.staffs, id_of);
  if (!staffs) return std::unexpected(std::move(staffs.error()));
  auto players = unique_ids("player", doc.assignments, id_of);
  if (!players) return std::unexpected(std::move(players.error()));

  auto stage = events_stage_begin(doc);
  if (!stage) return std::unexpected(std::move(stage.error()));
  QM_CHECK(chord_anchors(doc));
  QM_CHECK(events_stage_finish(doc, *stage));
  static const IdSet kNoEvents;
  const IdSet& events = stage->event_ids ? *stage->event_ids : kNoEvents;

  QM_CHECK(relation_anchors(doc.ties, events));
  QM_CHECK(relation_anchors(doc.slurs, events));
  QM_CHECK(relation_anchors(doc.glissandos, events));

  std::vector<promises::Promise> promise_list;
  promise_list.reserve(doc.promises.size());
  for (const json::Value& p : doc.promises) promise_list.push_back(promises::Promise::read(p));
  QM_CHECK(unique_ids("promise", promise_list, id_of));
  QM_CHECK(promise_kinds(promise_list));

  QM_CHECK(glissando_spellings(doc));
  QM_CHECK(arpeggio_directions(doc));
  QM_CHECK(zudadava::validate_graces(doc));
  QM_CHECK(validate_ties(doc));
  QM_CHECK(validate_instrument_changes(doc));
  QM_CHECK(linked_passages::validate(doc));
  QM_CHECK(marking_anchors(doc, events));
  QM_CHECK(two_note_tremolos(doc));
  QM_CHECK(wavy_line_ends(doc, events));
  QM_CHECK(cross_staff_records(doc));
  QM_CHECK(accidental_displays(doc));
  QM_CHECK(irregular_ids(doc, *bars));
  if (stage->has_tuplets || !doc.tuplets.empty() || !doc.beam_groups.empty() || !doc.authored_exceptions.empty())
    QM_CHECK(validate_tuplets_in(doc, events));
  QM_CHECK(part_tree(doc, *staffs, *players));
  QM_CHECK(visual_only_graphics(doc));
  return {};
}

#undef QM_CHECK

}  // namespace persist
