#include "model/score_slice.h"

#include <algorithm>

#include <fmt/format.h>

#include "model/document_json.h"
#include "model/page_lookups.h"
#include "model/timing_validation.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace model {
namespace {

std::unexpected<std::string> fail(std::string message) { return std::unexpected(std::move(message)); }

const json::Value kNull;

const json::Value& member(const json::Value& slice, std::string_view key) {
  if (!slice.is_object()) return kNull;
  const json::Value* v = slice.as_object().find(key);
  return v ? *v : kNull;
}

bool present(const json::Value& slice, std::string_view key) {
  return slice.is_object() && slice.as_object().contains(key);
}

// A member read with the JSON reader; an absent member reads as null, so a
// required one fails with the reader's own type-mismatch message.
template <class T>
std::expected<T, std::string> read_member(const json::Value& slice, std::string_view key) {
  auto v = records::from_value<T>(member(slice, key));
  if (!v) return fail(v.error().to_string());
  return std::move(*v);
}

template <class T>
std::expected<void, std::string> read_into(const json::Value& slice, std::string_view key, T& field) {
  auto v = read_member<T>(slice, key);
  if (!v) return std::unexpected(std::move(v.error()));
  field = std::move(*v);
  return {};
}

template <class T>
std::expected<void, std::string> records_into(const json::Value& slice, std::string_view key, std::vector<T>& field) {
  auto v = slice_records<T>(slice, key);
  if (!v) return std::unexpected(std::move(v.error()));
  field = std::move(*v);
  return {};
}

std::optional<std::string> malformed_profile_rational(const json::Value& slice) {
  auto path = schema::find_bad_denominator(member(slice, "profiles"), "/profiles");
  if (!path) return std::nullopt;
  if (path->size() > 1 && (path->ends_with("/n") || path->ends_with("/d"))) path->resize(path->size() - 2);
  return fmt::format("schema_invalid: rational at {} is malformed or not in lowest terms", *path);
}

void settle_layout_profiles(Document& doc, const json::Value& slice) {
  const auto profile_id = [&](std::string_view wanted) -> std::string {
    for (const auto& p : doc.profiles)
      if (p.id == wanted) return p.id;
    return doc.profiles.empty() ? std::string() : doc.profiles.front().id;
  };
  const std::string default_id = profile_id("new-project-default");
  const std::string part_id = profile_id("part");
  const json::Value& listed = member(slice, "layouts");
  if (!listed.is_array()) return;
  const std::size_t n = std::min(listed.as_array().size(), doc.layouts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const json::Value& element = listed.as_array()[i];
    if (element.is_object() && element.as_object().contains("profile_id")) continue;
    Layout& l = doc.layouts[i];
    l.profile_id = l.kind == "part" || l.kind == "alternative" ? part_id : default_id;
  }
}

void enter_layout_page_specs(Document& doc, const json::Value& slice) {
  const json::Value& listed = member(slice, "layouts");
  if (!listed.is_array()) return;
  for (const auto& element : listed.as_array()) {
    const json::Value* id = element.get("id");
    const json::Value* spec = element.get("page_spec_id");
    if (id && spec && id->is_string() && spec->is_string())
      doc.layout_page_specs.insert_or_assign(id->as_string(), spec->as_string());
  }
}

void list_every_assignment(Document& doc) {
  auto& listed = doc.layouts.front().assignment_ids;
  for (const auto& a : doc.assignments)
    if (std::find(listed.begin(), listed.end(), a.id) == listed.end()) listed.push_back(a.id);
}

std::expected<void, std::string> capture_import_baselines(Document& doc) {
  BaselineMap baselines;
  for (const auto& e : *doc.events)
    if (!baselines.emplace(e->id, SharedEvent(Event(*e))).second)
      return fail("duplicate_event_identity: cannot freeze imported event " + e->id);
  doc.reading_source_baselines = BaselinesTable(std::move(baselines));
  return {};
}

#define QM_TRY(expr)                                           \
  if (auto qm_try_result = (expr); !qm_try_result) {           \
    return std::unexpected(std::move(qm_try_result.error()));  \
  }

template <class T, class Fill>
json::Value reduced_list(const std::vector<T>& table, Fill fill) {
  json::Array out;
  out.reserve(table.size());
  for (const auto& r : table) {
    json::Object o;
    fill(o, r);
    out.emplace_back(std::move(o));
  }
  return out;
}

}  // namespace

template <class T>
std::expected<std::vector<T>, std::string> slice_records(const json::Value& slice, std::string_view key) {
  const json::Value& v = member(slice, key);
  if (v.is_null()) return std::vector<T>{};
  auto read = records::from_value<std::vector<T>>(v);
  if (!read) return fail(fmt::format("{}: {}", key, read.error().to_string()));
  return std::move(*read);
}

template std::expected<std::vector<PageSpec>, std::string> slice_records(const json::Value&, std::string_view);
template std::expected<std::vector<StyleRecord>, std::string> slice_records(const json::Value&, std::string_view);
template std::expected<std::vector<Profile>, std::string> slice_records(const json::Value&, std::string_view);
template std::expected<std::vector<LyricSyllable>, std::string> slice_records(const json::Value&, std::string_view);
template std::expected<std::vector<BeamGroup>, std::string> slice_records(const json::Value&, std::string_view);
template std::expected<std::vector<CuePolicy>, std::string> slice_records(const json::Value&, std::string_view);
template std::expected<std::vector<TimeSig>, std::string> slice_records(const json::Value&, std::string_view);

std::expected<Document, std::string> from_score_slice(const json::Value& slice) {
  const json::Value& id = member(slice, "document_id");
  if (!id.is_string()) return fail("missing document_id");
  const json::Value& revision = member(slice, "revision");
  if (revision.kind() != json::Kind::Unsigned) return fail("missing revision");
  if (auto bad = malformed_profile_rational(slice)) return fail(std::move(*bad));

  Document doc = Document::make(id.as_string());
  doc.revision = revision.as_unsigned();
  QM_TRY(read_into(slice, "measures", doc.measures));
  if (!member(slice, "timing_tracks").is_null()) {
    auto tracks = read_member<std::vector<TimingTrack>>(slice, "timing_tracks");
    if (!tracks) return fail("timing_tracks: " + tracks.error());
    doc.timing_tracks = std::move(*tracks);
  }
  QM_TRY(records_into(slice, "time_signatures", doc.time_signatures));
  QM_TRY(read_into(slice, "assignments", doc.assignments));
  QM_TRY(read_into(slice, "staffs", doc.staffs));
  QM_TRY(read_into(slice, "voices", doc.voices));
  QM_TRY(read_into(slice, "events", doc.events));
  QM_TRY(read_into(slice, "layouts", doc.layouts));
  QM_TRY(read_into(slice, "reading_issues", doc.reading_issues));
  QM_TRY(read_into(slice, "original_provenance", doc.original_provenance));
  QM_TRY(records_into(slice, "styles", doc.styles));
  QM_TRY(records_into(slice, "page_specs", doc.page_specs));
  enter_layout_page_specs(doc, slice);
  if (auto message = check_page_specs(doc)) return fail(std::move(*message));
  if (present(slice, "profiles")) QM_TRY(records_into(slice, "profiles", doc.profiles));
  settle_layout_profiles(doc, slice);
  QM_TRY(records_into(slice, "cue_policies", doc.cue_policies));
  QM_TRY(records_into(slice, "lyrics", doc.lyrics));
  if (present(slice, "score_info")) QM_TRY(read_into(slice, "score_info", doc.score_info));
  QM_TRY(records_into(slice, "beam_groups", doc.beam_groups));
  if (!doc.assignments.empty()) {
    if (doc.layouts.empty()) return fail("score slice carries assignments but no layout");
    list_every_assignment(doc);
  }
  QM_TRY(validate_timing_tracks(doc));
  QM_TRY(capture_import_baselines(doc));
  return doc;
}

#undef QM_TRY

// persist::SliceInputs copies every field read here; keep the two in step.
json::Value score_slice_without_events(const Document& doc) {
  json::Object s;
  s.insert_or_assign("schema_version", "1.0.0");
  s.insert_or_assign("document_id", doc.document_id);
  s.insert_or_assign("revision", doc.revision);
  s.insert_or_assign("measures", records::to_value(doc.measures));
  s.insert_or_assign("assignments", reduced_list(doc.assignments, [](json::Object& o, const Assignment& a) {
                       o.insert_or_assign("id", a.id);
                       o.insert_or_assign("instrument", records::to_value(a.instrument));
                     }));
  s.insert_or_assign("staffs", reduced_list(doc.staffs, [](json::Object& o, const Staff& st) {
                       o.insert_or_assign("id", st.id);
                       o.insert_or_assign("assignment_id", st.assignment_id);
                     }));
  s.insert_or_assign("voices", reduced_list(doc.voices, [](json::Object& o, const Voice& v) {
                       o.insert_or_assign("id", v.id);
                       o.insert_or_assign("staff_id", v.staff_id);
                     }));
  s.insert_or_assign("events", json::Array{});
  s.insert_or_assign("layouts", reduced_list(doc.layouts, [&](json::Object& o, const Layout& l) {
                       o.insert_or_assign("id", l.id);
                       o.insert_or_assign("offsets", records::to_value(l.offsets));
                       if (auto it = doc.layout_page_specs.find(l.id); it != doc.layout_page_specs.end())
                         o.insert_or_assign("page_spec_id", it->second);
                     }));
  s.insert_or_assign("reading_issues", records::to_value(doc.reading_issues));
  s.insert_or_assign("original_provenance", records::to_value(doc.original_provenance));
  s.insert_or_assign("styles", records::to_value(doc.styles));
  s.insert_or_assign("page_specs", records::to_value(doc.page_specs));
  s.insert_or_assign("profiles", records::to_value(doc.profiles));
  s.insert_or_assign("cue_policies", records::to_value(doc.cue_policies));
  s.insert_or_assign("lyrics", records::to_value(doc.lyrics));
  s.insert_or_assign("beam_groups", records::to_value(doc.beam_groups));
  if (!doc.timing_tracks.empty()) s.insert_or_assign("timing_tracks", records::to_value(doc.timing_tracks));
  if (!doc.time_signatures.empty()) s.insert_or_assign("time_signatures", records::to_value(doc.time_signatures));
  if (!doc.score_info.is_empty()) s.insert_or_assign("score_info", records::to_value(doc.score_info));
  return s;
}

json::Value to_score_slice(const Document& doc) {
  json::Value s = score_slice_without_events(doc);
  s.as_object().insert_or_assign("events", records::to_value(doc.events));
  return s;
}

Document snapshot_state(const Document& doc) {
  Document copy = doc;
  copy.undo_stack.clear();
  copy.redo_stack.clear();
  copy.receipts.clear();
  copy.history = history::HistoryState{};
  return copy;
}

}  // namespace model
