#include "promises/promise.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

namespace promises {

namespace {

// A record is written as an object, or as an array of its values in field
// order; either form is read.
const json::Value* member(const json::Value& v, std::string_view key, std::size_t index) {
  if (v.is_object()) return v.as_object().find(key);
  if (v.is_array() && index < v.as_array().size()) return &v.as_array()[index];
  return nullptr;
}

std::string text(const json::Value* v) { return v && v->is_string() ? v->as_string() : std::string(); }

void append_texts(const json::Value* v, std::vector<std::string>& out) {
  if (!v || !v->is_array()) return;
  for (const json::Value& item : v->as_array())
    if (item.is_string()) out.push_back(item.as_string());
}

// A tagged variant: an object carrying its name under `tag_key`, or an array
// of the name and the variant's one value. Gives the name and the value.
struct Tagged {
  std::string name;
  const json::Value* value = nullptr;
};

Tagged read_tagged(const json::Value& v, std::string_view tag_key, std::string_view field_of(std::string_view)) {
  Tagged out;
  if (v.is_object()) {
    out.name = text(v.as_object().find(tag_key));
    const std::string_view field = field_of(out.name);
    if (!field.empty()) out.value = v.as_object().find(field);
  } else if (v.is_array() && !v.as_array().empty()) {
    out.name = text(&v.as_array()[0]);
    if (v.as_array().size() > 1) out.value = &v.as_array()[1];
  }
  return out;
}

std::string_view relation_field(std::string_view name) {
  if (name == "pitch" || name == "rhythm") return "expected";
  if (name == "named") return "named";
  if (name == "harmonic_arrival") return "arrival";
  return {};
}

std::string_view named_field(std::string_view name) {
  if (name == "doubling") return "segment";
  if (name == "return_relationship") return "relationship";
  return {};
}

void read_named(const json::Value& v, Relation& r) {
  const Tagged named = read_tagged(v, "name", named_field);
  if (!named.value) return;
  if (named.name == "doubling") {
    const json::Value* pairs = member(*named.value, "pairs", 5);
    if (!pairs || !pairs->is_array()) return;
    for (const json::Value& pair : pairs->as_array()) append_texts(&pair, r.target_event_ids);
  } else if (named.name == "return_relationship") {
    const json::Value& rel = *named.value;
    append_texts(member(rel, "source_event_ids", 3), r.target_event_ids);
    append_texts(member(rel, "target_event_ids", 4), r.target_event_ids);
    append_texts(member(rel, "source_measure_ids", 0), r.measure_ids);
    append_texts(member(rel, "target_measure_ids", 1), r.measure_ids);
    append_texts(member(rel, "staff_ids", 2), r.staff_ids);
  }
}

}  // namespace

Relation Relation::read(const json::Value& value) {
  Relation r;
  const Tagged tagged = read_tagged(value, "relation", relation_field);
  if (tagged.name == "pitch")
    r.variant = Variant::Pitch;
  else if (tagged.name == "rhythm")
    r.variant = Variant::Rhythm;
  else if (tagged.name == "named")
    r.variant = Variant::Named;
  else if (tagged.name == "harmonic_arrival")
    r.variant = Variant::HarmonicArrival;
  if (!r.variant || !tagged.value) return r;

  switch (*r.variant) {
    case Variant::Pitch:
    case Variant::Rhythm:
      if (tagged.value->is_array())
        for (const json::Value& entry : tagged.value->as_array())
          if (const json::Value* id = member(entry, "event_id", 0); id && id->is_string())
            r.target_event_ids.push_back(id->as_string());
      break;
    case Variant::Named:
      read_named(*tagged.value, r);
      break;
    case Variant::HarmonicArrival: {
      const json::Value& a = *tagged.value;
      if (const json::Value* m = member(a, "measure_id", 0); m && m->is_string())
        r.measure_ids.push_back(m->as_string());
      if (const json::Value* b = member(a, "bass_voice", 4); b && b->is_string()) r.voice_ids.push_back(b->as_string());
      append_texts(member(a, "accompaniment_voices", 6), r.voice_ids);
      break;
    }
  }
  return r;
}

std::optional<std::string_view> Relation::kind_name(const Relation& relation) {
  if (!relation.variant) return std::nullopt;
  return kKindNames[static_cast<std::size_t>(*relation.variant)];
}

Promise Promise::read(const json::Value& value) {
  Promise p;
  p.id = text(member(value, "id", 0));
  p.kind = text(member(value, "kind", 1));
  if (const json::Value* scope = member(value, "scope", 2)) {
    std::string name;
    const json::Value* ids = nullptr;
    if (scope->is_object()) {
      name = text(scope->as_object().find("kind"));
      ids = scope->as_object().find(name == "measures" ? "measure_ids" : "event_ids");
    } else if (scope->is_array() && !scope->as_array().empty()) {
      name = text(&scope->as_array()[0]);
      if (scope->as_array().size() > 1) ids = &scope->as_array()[1];
    }
    if (name == "measures") {
      scope::Measures m;
      append_texts(ids, m.measure_ids);
      p.scope = std::move(m);
    } else if (name == "events") {
      scope::Events e;
      append_texts(ids, e.event_ids);
      p.scope = std::move(e);
    }
  }
  if (const json::Value* relation = member(value, "relation", 4)) p.relation = Relation::read(*relation);
  const json::Value* released = member(value, "released", 6);
  p.released = released && !released->is_null();
  return p;
}

DocumentMaterial DocumentMaterial::of(const model::Document& doc) {
  DocumentMaterial m;
  m.events.reserve(doc.events->size());
  for (const model::SharedEvent& e : *doc.events) m.events.insert(e->id);
  for (const model::Measure& bar : doc.measures) m.measures.insert(bar.id);
  for (const model::Staff& staff : doc.staffs) m.staffs.insert(staff.id);
  for (const model::Voice& voice : doc.voices) m.voices.insert(voice.id);
  return m;
}

std::vector<std::string> Promise::deleted_material(const Promise& promise, const model::Document& doc) {
  return deleted_material(promise, DocumentMaterial::of(doc));
}

std::vector<std::string> Promise::deleted_material(const Promise& promise, const DocumentMaterial& material) {
  const Relation& rel = promise.relation;
  std::vector<std::string> out;
  auto collect = [&](const std::vector<std::string>& ids, const std::unordered_set<std::string_view>& known,
                     std::string_view kind) {
    for (const std::string& id : ids)
      if (!known.contains(id)) out.push_back(fmt::format("{}:{}", kind, id));
  };
  if (const auto* scope = std::get_if<scope::Measures>(&promise.scope))
    collect(scope->measure_ids, material.measures, "measure");
  if (const auto* scope = std::get_if<scope::Events>(&promise.scope))
    collect(scope->event_ids, material.events, "event");
  collect(rel.target_event_ids, material.events, "event");
  collect(rel.measure_ids, material.measures, "measure");
  collect(rel.staff_ids, material.staffs, "staff");
  collect(rel.voice_ids, material.voices, "voice");

  std::ranges::sort(out);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace promises
