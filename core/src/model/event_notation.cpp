#include "model/event_notation.h"

#include "model/document.h"

namespace zudadava {
namespace {

const EventZudadava* entry(const model::Document& doc, std::string_view event_id) {
  if (doc.event_zudadava.empty()) return nullptr;
  const auto it = doc.event_zudadava.find(event_id);
  return it == doc.event_zudadava.end() ? nullptr : &it->second;
}

bool is_dead_note_of(const json::Value& technique, std::string_view event_id) {
  if (!technique.is_object()) return false;
  const auto* kind = technique.as_object().find("kind");
  const auto* event = technique.as_object().find("event_id");
  return kind && kind->is_string() && kind->as_string() == "dead_note" && event && event->is_string() &&
         event->as_string() == event_id;
}

}  // namespace

bool cue_silent(const model::Document& doc, std::string_view event_id) {
  const auto* e = entry(doc, event_id);
  return e && e->cue_silent;
}

bool is_ghost(const model::Document& doc, std::string_view event_id) {
  const auto* e = entry(doc, event_id);
  return e && e->ghost;
}

const Grace* grace(const model::Document& doc, std::string_view event_id) {
  const auto* e = entry(doc, event_id);
  return e && e->grace ? &*e->grace : nullptr;
}

const UnpitchedDisplay* unpitched_display(const model::Document& doc, std::string_view event_id) {
  const auto* e = entry(doc, event_id);
  return e && e->unpitched_display ? &*e->unpitched_display : nullptr;
}

std::span<const UnpitchedMember> unpitched_extra(const model::Document& doc, std::string_view event_id) {
  const auto* e = entry(doc, event_id);
  if (!e) return {};
  return e->unpitched_extra;
}

std::optional<std::string> notehead(const model::Document& doc, std::string_view event_id) {
  if (const auto* e = entry(doc, event_id); e && e->notehead) return e->notehead;
  for (const auto& technique : doc.guitar_techniques)
    if (is_dead_note_of(technique, event_id)) return std::string("x");
  return std::nullopt;
}

}  // namespace zudadava
