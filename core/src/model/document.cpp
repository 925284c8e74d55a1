#include "model/document.h"

#include <chrono>
#include <limits>
#include <mutex>

#include "base/once_cell.h"
#include "model/event_index.h"
#include "model/measure_clock.h"
#include "model/style_store.h"

namespace model {
namespace {

// The engraving profile a new document starts with, under the given id.
Profile document_profile(std::string id) {
  Profile p;
  p.id = std::move(id);
  p.convention = "Concert-orchestra score";
  p.a = rational::Rational{1, 2};
  p.space_dmin_su = 2048;
  p.beam_contour = "contour_following";
  p.justification = "proportional";
  p.contested_rule_choices = json::Value(json::Object{});
  return p;
}

Layout full_score_layout() {
  Layout l;
  l.id = "layout_score";
  l.name = "Full score";
  l.kind = "score";
  l.profile_id = "new-project-default";
  return l;
}

template <class T>
const T* first_with_id(const std::vector<T>& table, std::string_view id) {
  for (const auto& r : table)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

Document Document::make(std::string_view document_id) {
  Document d;
  d.document_id = std::string(document_id);
  d.events = EventsTable(std::vector<SharedEvent>{});
  d.reading_source_baselines = BaselinesTable(BaselineMap{});
  d.layouts.push_back(full_score_layout());
  d.original_provenance = Provenance::user();
  d.styles = style_store::records();
  d.profiles.push_back(document_profile("new-project-default"));
  d.profiles.push_back(document_profile("part"));
  d.tempo_quarter_bpm = 120;
  d.house_style_writable = true;
  return d;
}

namespace {

// Below this a scan beats hashing.
constexpr std::size_t kIndexedFrom = 64;

// The table storage this thread last scanned: a second lookup in the same
// storage builds its index. A reused address only costs an early build.
thread_local const void* last_scanned = nullptr;

}  // namespace

const Event* Document::event(std::string_view id) const {
  const auto& entries = *events;
  auto index = cached_event_index(events);
  if (!index && entries.size() >= kIndexedFrom) {
    if (last_scanned == &entries)
      index = event_index(events);
    else
      last_scanned = &entries;
  }
  if (index) {
    const auto at = index->find(entries, id);
    return at ? &*entries[*at] : nullptr;
  }
  for (const auto& e : entries)
    if (e->id == id) return &*e;
  return nullptr;
}

Event* Document::event_mut(std::string_view id) {
  // Found before the write: the write retires the index it was found with.
  std::optional<std::size_t> at;
  const auto index = cached_event_index(events);
  if (index) at = index->find(*events, id);
  auto& entries = events.write();
  if (index) return at ? &entries[*at].write() : nullptr;
  for (auto& e : entries)
    if (e->id == id) return &e.write();
  return nullptr;
}

const Staff* Document::staff(std::string_view id) const { return first_with_id(staffs, id); }
const Measure* Document::measure(std::string_view id) const { return first_with_id(measures, id); }
const Movement* Document::movement(std::string_view id) const { return first_with_id(movements, id); }

const Voice* Document::voice(std::string_view id) const {
  if (auto answer = clock_voice_position(*this, id)) {
    if (!*answer) return nullptr;
    return &voices[**answer];
  }
  return first_with_id(voices, id);
}

bool decision_store_is_empty(const json::Value& store) {
  if (!store.is_object()) return false;
  for (std::string_view key : {"records", "resolutions"}) {
    const json::Value* list = store.as_object().find(key);
    if (list && !(list->kind() == json::Kind::Array && list->as_array().empty())) return false;
  }
  return true;
}

namespace {
// Made by the first reader, so every preview stamp counts from the same moment.
const base::OnceCell<std::chrono::steady_clock::time_point> preview_origin;
}  // namespace

std::uint64_t preview_monotonic_ms() {
  const auto origin = preview_origin.get_or_init([] { return std::chrono::steady_clock::now(); });
  const auto elapsed = std::chrono::steady_clock::now() - origin;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  if (ms < 0) return 0;
  return static_cast<std::uint64_t>(ms);
}

bool preview_expired(const pending::PreviewRecord& record) {
  const std::uint64_t now = preview_monotonic_ms();
  const std::uint64_t age = record.created_ms > now ? 0 : now - record.created_ms;
  return age >= record.ttl_ms;
}

namespace pending {

PreviewRecord::PreviewRecord() = default;
PreviewRecord::PreviewRecord(Document doc, std::uint64_t created, std::uint64_t ttl)
    : document(std::make_unique<Document>(std::move(doc))), created_ms(created), ttl_ms(ttl) {}
PreviewRecord::PreviewRecord(const PreviewRecord& o)
    : document(o.document ? std::make_unique<Document>(*o.document) : nullptr),
      created_ms(o.created_ms),
      ttl_ms(o.ttl_ms),
      document_id(o.document_id),
      command_id(o.command_id),
      base_revision(o.base_revision),
      command_digest(o.command_digest),
      issues(o.issues),
      had_changes(o.had_changes),
      scope(o.scope),
      changes(o.changes),
      choices(o.choices),
      affected_ids(o.affected_ids),
      batch_rows(o.batch_rows) {}
PreviewRecord::PreviewRecord(PreviewRecord&&) noexcept = default;
PreviewRecord& PreviewRecord::operator=(const PreviewRecord& o) {
  if (this != &o) *this = PreviewRecord(o);
  return *this;
}
PreviewRecord& PreviewRecord::operator=(PreviewRecord&&) noexcept = default;
PreviewRecord::~PreviewRecord() = default;

bool operator==(const PreviewRecord& a, const PreviewRecord& b) {
  if (a.created_ms != b.created_ms || a.ttl_ms != b.ttl_ms) return false;
  if (a.document_id != b.document_id || a.command_id != b.command_id || a.base_revision != b.base_revision ||
      a.command_digest != b.command_digest || a.issues != b.issues || a.had_changes != b.had_changes ||
      a.scope != b.scope || a.changes != b.changes || a.choices != b.choices || a.affected_ids != b.affected_ids ||
      a.batch_rows != b.batch_rows)
    return false;
  if (!a.document || !b.document) return a.document == b.document;
  return *a.document == *b.document;
}

}  // namespace pending
}  // namespace model
