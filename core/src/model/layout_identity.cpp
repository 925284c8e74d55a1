#include "model/layout_identity.h"

#include <algorithm>

#include "model/style_scopes.h"
#include "model/bars_json.h"
#include "model/document.h"
#include "model/ensemble_json.h"
#include "model/ensemble_lookups.h"
#include "model/events_json.h"
#include "model/layouts_json.h"
#include "model/marks_json.h"
#include "model/page_lookups.h"
#include "model/pages_json.h"
#include "model/pitch_lookups.h"
#include "model/profiles_json.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace model {
namespace {

const Layout* first_layout(const Document& document, std::string_view layout_id) {
  const auto it = std::ranges::find(document.layouts, layout_id, &Layout::id);
  return it == document.layouts.end() ? nullptr : &*it;
}

// Without a layout the profile id is empty, and a profile with the empty id
// still counts.
const Profile* layout_profile(const Document& document, const Layout* layout) {
  const std::string_view profile_id = layout ? std::string_view(layout->profile_id) : std::string_view();
  const auto it = std::ranges::find(document.profiles, profile_id, &Profile::id);
  return it == document.profiles.end() ? nullptr : &*it;
}

const Projection* first_projection(const Document& document, std::string_view layout_id) {
  const auto it = std::ranges::find(document.projections, layout_id, &Projection::layout_id);
  return it == document.projections.end() ? nullptr : &*it;
}

template <class T>
json::Value table(const std::vector<T>& rows) {
  json::Array out;
  out.reserve(rows.size());
  for (const T& row : rows) out.push_back(records::to_value(row));
  return json::Value(std::move(out));
}

json::Value event_object(const Document& document, std::string_view layout_id, const Event& event) {
  json::Array pitches;
  if (auto written = written_pitches_for_layout(document, layout_id, event))
    for (const pitch::Pitch& p : *written) pitches.push_back(records::to_value(p));
  return json::Value(json::Object{{"duration", records::to_value(event.duration)},
                                  {"id", json::Value(event.id)},
                                  {"kind", json::Value(event.kind)},
                                  {"measure", json::Value(event.measure_id)},
                                  {"offset", records::to_value(event.offset)},
                                  {"pitches", json::Value(std::move(pitches))}});
}

}  // namespace

json::Value layout_style_object(const Document& document, std::string_view layout_id) {
  const Layout* layout = first_layout(document, layout_id);
  json::Value profile;
  if (const Profile* found = layout_profile(document, layout)) {
    // The music font is digested apart, so that changing it leaves the style.
    Profile copy = *found;
    copy.music_font_theme = font_theme::MusicFontTheme::Bravura;
    profile = records::to_value(copy);
  }
  json::Object tokens;
  if (layout) {
    for (std::string_view token : engraving::style_catalog()) {
      const json::Value* value = engraving::style_value_in_scope(document, layout->id, token);
      if (!value) value = engraving::style_value_in_scope(document, layout->profile_id, token);
      if (value) tokens.insert_or_assign(std::string(token), *value);
    }
  }
  const auto page = page_spec_for(document, layout_id);
  return json::Value(json::Object{
      {"page_spec", page ? records::to_value(page->spec) : json::Value()},
      {"profile", std::move(profile)},
      {"profile_id", json::Value(layout ? layout->profile_id : std::string())},
      {"tokens", json::Value(std::move(tokens))},
  });
}

json::Value layout_font_object(const Document& document, std::string_view layout_id) {
  const Profile* profile = layout_profile(document, first_layout(document, layout_id));
  json::Value font_basis;
  if (document.font_basis) {
    json::Object basis;
    for (const auto& [key, value] : *document.font_basis) basis.insert_or_assign(key, json::Value(value));
    font_basis = json::Value(std::move(basis));
  }
  return json::Value(json::Object{
      {"font_basis", std::move(font_basis)},
      {"music_font_theme", profile ? records::to_value(profile->music_font_theme) : json::Value()},
  });
}

LayoutIdentity layout_identity_of(const Document& document, std::string_view layout_id) {
  LayoutIdentity identity;
  identity.style_digest = schema::canonical_sha256(layout_style_object(document, layout_id));
  identity.font_digest = schema::canonical_sha256(layout_font_object(document, layout_id));
  identity.engine = std::string(kLayoutEngine);
  return identity;
}

std::string layout_fingerprint(const Document& document, std::string_view layout_id) {
  const Layout* layout = first_layout(document, layout_id);
  if (!layout) return {};
  const Projection* projection = first_projection(document, layout_id);
  std::vector<std::string_view> assignment_set(layout->assignment_ids.begin(), layout->assignment_ids.end());
  if (projection) assignment_set.push_back(projection->assignment_id);

  std::vector<const Event*> events;
  for (const auto& shared : *document.events) {
    const Assignment* a = assignment_for_event(document, *shared);
    if (a && std::ranges::find(assignment_set, a->id) != assignment_set.end()) events.push_back(&*shared);
  }
  std::ranges::stable_sort(events, [](const Event* a, const Event* b) { return json::key_less(a->id, b->id); });
  json::Array event_objects;
  event_objects.reserve(events.size());
  for (const Event* e : events) event_objects.push_back(event_object(document, layout_id, *e));

  json::Object fingerprint{
      {"dynamics", table(document.dynamics)},
      {"events", json::Value(std::move(event_objects))},
      {"keys", json::Value(static_cast<int>(written_key_fifths_for_layout(document, layout_id)))},
      {"layout", records::to_value(*layout)},
      {"measures", table(document.measures)},
      {"projection", projection ? records::to_value(*projection) : json::Value()},
      {"slurs", table(document.slurs)},
      {"ties", table(document.ties)},
  };
  if (!document.timing_tracks.empty()) {
    fingerprint.insert_or_assign("timing_tracks", table(document.timing_tracks));
    fingerprint.insert_or_assign("time_signatures", table(document.time_signatures));
  }
  return schema::canonical_json(json::Value(std::move(fingerprint)));
}

}  // namespace model
