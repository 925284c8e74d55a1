#include "command/router_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "chord_playback/effective.h"
#include "command/route_registrations.h"
#include "command/seams/engraving_options.h"
#include "command/seams/note_commands.h"
#include "command/selection_helpers.h"
#include "model/events_table.h"

namespace command {
namespace {

Applied no_op() { return Applied{"no_op", {}}; }

Outcome set_text_field(model::Document& document, const json::Value& command, std::string_view member,
                       std::string model::Document::*field) {
  const json::Value* v = command.get(member);
  std::string text = v != nullptr && v->is_string() ? v->as_string() : std::string();
  if (document.*field == text) return no_op();
  document.*field = std::move(text);
  return Applied{"applied", {document.document_id}};
}

std::optional<std::int64_t> as_int64(const json::Value* v) {
  if (v == nullptr) return std::nullopt;
  if (v->kind() == json::Kind::Negative) return v->as_negative();
  if (v->kind() == json::Kind::Unsigned && v->as_unsigned() <= static_cast<std::uint64_t>(
                                                                    std::numeric_limits<std::int64_t>::max()))
    return static_cast<std::int64_t>(v->as_unsigned());
  return std::nullopt;
}

model::Layout* layout_with_id(model::Document& document, std::string_view id) {
  auto it = std::ranges::find(document.layouts, id, &model::Layout::id);
  return it == document.layouts.end() ? nullptr : &*it;
}

Outcome transpose_events_route(model::Document& document, const json::Value& command) {
  Outcome outcome = transpose_events(document, command);
  if (auto* applied = std::get_if<Applied>(&outcome)) respell_after_semitone_transpose(document, command, *applied);
  return outcome;
}

}  // namespace

Outcome set_title(model::Document& document, const json::Value& command) {
  return set_text_field(document, command, "title", &model::Document::title);
}

Outcome set_composer(model::Document& document, const json::Value& command) {
  return set_text_field(document, command, "composer", &model::Document::composer);
}

Outcome set_layout_offset(model::Document& document, const json::Value& command) {
  const json::Value* layout_id = command.get("layout_id");
  if (layout_id == nullptr || !layout_id->is_string()) return fail("schema_invalid", "layout_id");
  const json::Value* object_id = command.get("object_id");
  if (object_id == nullptr || !object_id->is_string()) return fail("schema_invalid", "object_id");
  const auto x = as_int64(command.get("x"));
  if (!x) return fail("schema_invalid", "x");
  const auto y = as_int64(command.get("y"));
  if (!y) return fail("schema_invalid", "y");
  pins::PinMode mode = pins::PinMode::Hard;
  if (const json::Value* m = command.get("mode")) {
    if (m->is_string() && m->as_string() == "hard") mode = pins::PinMode::Hard;
    else if (m->is_string() && m->as_string() == "soft") mode = pins::PinMode::Soft;
    else return fail("schema_invalid", "mode");
  }
  const std::string& object = object_id->as_string();
  if (!known_object(document, object)) return fail("missing_target", fmt::format("missing object {}", object));
  model::Layout* layout = layout_with_id(document, layout_id->as_string());
  if (layout == nullptr) return fail("missing_target", fmt::format("missing layout {}", layout_id->as_string()));

  const model::LayoutOffset wanted{object, *x, *y, mode};
  auto it = std::ranges::find(layout->offsets, object, &model::LayoutOffset::object_id);
  if (it == layout->offsets.end()) layout->offsets.push_back(wanted);
  else if (*it == wanted) return no_op();
  else *it = wanted;
  return Applied{"applied", {object}};
}

Outcome set_chord_playback(model::Document& document, const json::Value& command) {
  if (!command.is_object()) return fail("schema_invalid", "settings must be an object");
  static constexpr std::array<std::string_view, 6> kFields = {"type",    "sound",            "style",
                                                              "enabled", "root_on_beat_one", "register_center_midi"};
  for (const auto& [name, value] : command.as_object())
    if (std::ranges::find(kFields, name) == kFields.end())
      return fail("schema_invalid", fmt::format("unknown chord playback field {}", name));

  const chord_playback::ChordPlayback start = chord_playback::effective(document);
  chord_playback::ChordPlayback next = start;
  for (auto [name, field] : {std::pair{"enabled", &chord_playback::ChordPlayback::enabled},
                             std::pair{"root_on_beat_one", &chord_playback::ChordPlayback::root_on_beat_one}}) {
    if (const json::Value* v = command.get(name)) {
      if (!v->is_bool()) return fail("schema_invalid", fmt::format("{} must be a boolean", name));
      next.*field = v->as_bool();
    }
  }
  if (const json::Value* v = command.get("sound")) {
    if (!v->is_string() || (v->as_string() != "piano" && v->as_string() != "guitar" && v->as_string() != "pad"))
      return fail("schema_invalid", "sound must be piano, guitar or pad");
    next.sound = v->as_string();
  }
  if (const json::Value* v = command.get("style")) {
    if (!v->is_string() || (v->as_string() != "block" && v->as_string() != "comping"))
      return fail("schema_invalid", "style must be block or comping");
    next.style = v->as_string();
  }
  if (const json::Value* v = command.get("register_center_midi")) {
    const auto midi = as_int64(v);
    if (!midi || *midi < 24 || *midi > 96) return fail("schema_invalid", "register center must be 24 through 96");
    next.register_center_midi = *midi;
  }
  if (next == start) return no_op();
  document.chord_playback = std::move(next);
  return Applied{"applied", {"chord_symbol_playback"}};
}

Outcome set_style_layers(model::Document& document, const json::Value& command) {
  auto changed = engraving_options::set_layers(document, command);
  if (!changed) return fail(changed.error().code, std::move(changed.error().message));
  if (changed->empty()) return no_op();
  std::vector<std::string> ids;
  extend_unique(ids, *changed);
  for (const std::string& scope : *changed) extend_unique(ids, descendants(document, scope));
  return Applied{"applied", std::move(ids)};
}

Outcome set_engraving_tokens(model::Document& document, const json::Value& command) {
  auto changed = engraving_options::set_tokens(document, command);
  if (!changed) return fail(changed.error().code, std::move(changed.error().message));
  if (!*changed) return no_op();
  const json::Value* scope = command.get("scope_id");
  std::string scope_id = scope != nullptr && scope->is_string() ? scope->as_string() : std::string();
  std::vector<std::string> ids = descendants(document, scope_id);
  ids.insert(ids.begin(), std::move(scope_id));
  return Applied{"applied", std::move(ids)};
}

void respell_after_semitone_transpose(model::Document& document, const json::Value& command,
                                      const Applied& transposed) {
  const json::Value* interval = command.get("interval");
  if (interval == nullptr) return;
  const auto steps = as_int64(interval->get("diatonic_steps"));
  const auto semitones = as_int64(interval->get("semitones"));
  if (!steps || !semitones || *steps != 0 || (*semitones != 1 && *semitones != -1)) return;
  if (transposed.affected_ids.empty()) return;
  const std::set<std::string_view> affected(transposed.affected_ids.begin(), transposed.affected_ids.end());
  for (model::SharedEvent& entry : model::entries_mut(document.events)) {
    if (!affected.contains(entry->id)) continue;
    model::Event& event = entry.write();
    for (pitch::Pitch& p : event.pitches) p = transpose::semitone_spelling(p);
  }
}

void register_setting_routes(RouteTable& table) {
  table.add("set_title", make_route<CallForm::DocumentCommand>(&set_title));
  table.add("set_composer", make_route<CallForm::DocumentCommand>(&set_composer));
  table.add("set_layout_offset", make_route<CallForm::DocumentCommand>(&set_layout_offset));
  table.add("set_chord_playback", make_route<CallForm::DocumentCommand>(&set_chord_playback));
  table.add("set_style_layers", make_route<CallForm::DocumentCommand>(&set_style_layers));
  table.add("set_engraving_tokens", make_route<CallForm::DocumentCommand>(&set_engraving_tokens));
  table.add("transpose_events", make_route<CallForm::DocumentCommand>(&transpose_events_route));
}

}  // namespace command
