#include "command/pin_last_known.h"

#include <algorithm>
#include <string>

#include "model/marks_json.h"
#include "model/unicode_text.h"
#include "rational/rational_json.h"
#include "records/api.h"

namespace command {
namespace {

struct Described {
  std::string kind;
  std::string label;
  std::string_view anchor_event_id;
};

template <class Table>
auto first_with_id(const Table& table, std::string_view id) -> decltype(&table.front()) {
  for (const auto& record : table)
    if (record.id == id) return &record;
  return nullptr;
}

std::string dashes_to_spaces(std::string text) {
  std::replace(text.begin(), text.end(), '-', ' ');
  return text;
}

std::string quoted(std::string_view text) { return "\u201C" + std::string(text) + "\u201D"; }

std::optional<Described> describe(const model::Document& doc, std::string_view id) {
  if (const model::Event* e = doc.event(id)) {
    std::string kind = e->kind == "rest" ? "rest" : (e->pitches.size() < 2 ? "note" : "chord");
    return Described{std::move(kind), {}, e->id};
  }
  if (const auto* d = first_with_id(doc.dynamics, id)) return Described{"dynamic", d->text, d->anchor_event_id};
  if (const auto* c = first_with_id(doc.chords, id)) return Described{"chord symbol", c->text, c->anchor.event_id};
  if (const auto* t = first_with_id(doc.texts, id)) return Described{"text", quoted(t->text), t->anchor.event_id};
  if (const auto* r = first_with_id(doc.rehearsal_marks, id))
    return Described{"rehearsal mark", r->label, r->anchor.event_id};
  if (const auto* s = first_with_id(doc.slurs, id)) return Described{"slur", {}, s->from_event};
  if (const auto* t = first_with_id(doc.ties, id)) return Described{"tie", {}, t->from_event};
  if (const auto* a = first_with_id(doc.articulations, id))
    return Described{"articulation", dashes_to_spaces(a->kind), a->anchor_event_id};
  if (const auto* o = first_with_id(doc.ornaments, id)) {
    const json::Value kind = records::to_value(o->kind);
    std::string label = kind.is_string() ? dashes_to_spaces(kind.as_string()) : std::string();
    return Described{"ornament", std::move(label), o->anchor_event_id};
  }
  if (const auto* l = first_with_id(doc.lyrics, id)) return Described{"lyric", quoted(l->text), l->event_id};
  if (const auto* s = first_with_id(doc.spans, id)) return Described{s->kind, {}, s->start.event_id};
  return std::nullopt;
}

}  // namespace

std::optional<json::Value> pin_last_known(const model::Document& document, std::string_view object_id) {
  auto described = describe(document, object_id);
  if (!described) return std::nullopt;
  const model::Event* anchor = document.event(described->anchor_event_id);
  if (!anchor) return std::nullopt;

  json::Value assignment(nullptr);
  if (const model::Voice* voice = document.voice(anchor->voice_id))
    if (const model::Staff* staff = document.staff(voice->staff_id)) assignment = json::Value(staff->assignment_id);

  json::Object out{{"assignment_id", std::move(assignment)},
                   {"kind", json::Value(std::move(described->kind))},
                   {"measure_id", json::Value(anchor->measure_id)},
                   {"offset", records::to_value(anchor->offset)}};
  if (!model::trim_unicode_space(described->label).empty())
    out.insert_or_assign("label", json::Value(std::move(described->label)));
  return json::Value(std::move(out));
}

}  // namespace command
