#include "model/text_cache.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "model/events_json.h"
#include "model/retained_source_json.h"
#include "model/shared_json.h"
#include "records/api.h"

namespace model {
namespace {

constexpr std::size_t kMaxEntries = 6;

using EventsKey = WeakRef<std::vector<SharedEvent>>;
using BaselinesKey = WeakRef<BaselineMap>;
using SourceKey = std::weak_ptr<const musicxml::MusicXmlSource>;

struct Entry {
  std::variant<EventsKey, BaselinesKey, SourceKey> holder;
  SharedText text;
  SharedEnds ends;  // events tables only
};

bool live(const Entry& e) {
  return std::visit(
      [](const auto& w) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(w)>, SourceKey>) return !w.expired();
        else return w.live();
      },
      e.holder);
}

struct State {
  bool cache_on = false;
  bool spans_on = false;
  std::uint64_t cursor = 0;
  std::uint64_t spliced = 0;
  std::vector<Entry> cache;  // oldest first
  std::vector<SerializedSpan> next_spans;
  std::vector<SerializedSpan> match_spans;
  // The storage of an events text nobody uses any more, kept for the next
  // one: a large text costs more to fault in fresh than to copy.
  std::string spare;
  ~State();
};

// Trivially destructible, so still readable while the thread's other
// objects are being torn down.
thread_local bool torn_down = false;
thread_local State state;

State::~State() { torn_down = true; }

State* get() { return torn_down ? nullptr : &state; }

// Texts are made as mutable strings and handed out as const, so that the
// storage of one nobody else holds may be taken back.
void recycle(State& st, Entry& gone) {
  if (!gone.ends || gone.text.use_count() != 1 || gone.text->capacity() <= st.spare.capacity()) return;
  st.spare = std::move(const_cast<std::string&>(*gone.text));
}

void insert(Entry e) {
  State* st = get();
  if (!st) return;
  auto& c = st->cache;
  auto dead = std::stable_partition(c.begin(), c.end(), [](const Entry& x) { return live(x); });
  for (auto it = dead; it != c.end(); ++it) recycle(*st, *it);
  c.erase(dead, c.end());
  if (c.size() >= kMaxEntries) {
    recycle(*st, c.front());
    c.erase(c.begin());
  }
  c.push_back(std::move(e));
}

// Moved, not copied: the few spare bytes of capacity cost less than a copy
// of a large text.
SharedText share(std::string s) { return std::make_shared<std::string>(std::move(s)); }

std::string take_spare() {
  State* st = get();
  std::string out = st ? std::move(st->spare) : std::string();
  out.clear();
  return out;
}

void append_event(std::string& out, const Event& e) {
  records::CompactSink s(out);
  records::Codec<Event>::write(s, e);
}

}  // namespace

// Two events are wire-equal when their JSON texts are the same; see the
// document's comparison.
bool wire_eq(const SharedEvent& a, const SharedEvent& b);

EventsText events_json(const std::vector<SharedEvent>& events) {
  // The previous text: the newest entry of a live events table whose ends
  // match its event count. The table is held while it is compared.
  std::optional<Shared<std::vector<SharedEvent>>> prev;
  SharedText x;
  SharedEnds o;
  if (State* st = get()) {
    for (auto it = st->cache.rbegin(); it != st->cache.rend(); ++it) {
      const auto* w = std::get_if<EventsKey>(&it->holder);
      if (!it->ends || !w) continue;
      auto table = w->lock();
      if (!table || (*table)->size() != it->ends->size()) continue;
      prev = std::move(table);
      x = it->text;
      o = it->ends;
      break;
    }
  }
  static const std::vector<SharedEvent> kNone;
  static const std::vector<std::uint64_t> kNoEnds;
  const std::vector<SharedEvent>& p = prev ? **prev : kNone;
  const std::vector<std::uint64_t>& ends = o ? *o : kNoEnds;
  const std::string_view xt = x ? std::string_view(*x) : std::string_view("[]");
  const std::size_t m = p.size(), n = events.size(), lo = std::min(m, n);

  std::size_t pre = 0;
  while (pre < lo && wire_eq(p[pre], events[pre])) ++pre;
  std::size_t suf = 0;
  if (pre < lo)
    while (pre + suf < lo && wire_eq(p[m - 1 - suf], events[n - 1 - suf])) ++suf;
  if (pre + suf > 0) {
    if (State* st = get()) ++st->spliced;
  }

  EventsText out;
  std::string text = take_spare();
  text.reserve(xt.size() + 4096);
  auto new_ends = std::make_shared<std::vector<std::uint64_t>>();
  new_ends->reserve(n);
  out.spans.reserve(2);
  text += '[';
  if (pre > 0) {
    const std::uint64_t e = ends[pre - 1];
    text.append(xt.substr(1, e - 1));
    new_ends->assign(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(pre));
    if (e - 1 > 0) out.spans.push_back(SerializedSpan{1, e - 1, x, 1});
  }
  for (std::size_t i = pre; i + suf < n; ++i) {
    if (i > 0) text += ',';
    append_event(text, *events[i]);
    new_ends->push_back(text.size());
  }
  if (suf > 0) {
    if (suf < n) text += ',';
    const std::uint64_t a = m - suf > 0 ? ends[m - suf - 1] + 1 : 1;
    const std::uint64_t b = ends[m - 1];
    const std::uint64_t d = text.size();
    text.append(xt.substr(a, b - a));
    for (std::size_t j = m - suf; j < m; ++j) new_ends->push_back(d + (ends[j] - a));
    if (b - a > 0) out.spans.push_back(SerializedSpan{d, b - a, x, a});
  }
  text += ']';
  out.text = share(std::move(text));
  out.ends = std::move(new_ends);
  return out;
}

std::uint64_t events_spliced() {
  State* st = get();
  return st ? st->spliced : 0;
}

void advance_serialize_cursor(std::uint64_t bytes) {
  if (State* st = get()) st->cursor += bytes;
}

namespace text_cache {

bool cache_on() {
  State* st = get();
  return st && st->cache_on;
}
bool spans_on() {
  State* st = get();
  return st && st->spans_on;
}
std::uint64_t cursor() {
  State* st = get();
  return st ? st->cursor : 0;
}
std::size_t entry_count() {
  State* st = get();
  return st ? st->cache.size() : 0;
}

namespace {
template <class Match>
const Entry* find_entry(Match&& match) {
  State* st = get();
  if (!st) return nullptr;
  for (const auto& e : st->cache)
    if (live(e) && match(e)) return &e;
  return nullptr;
}
}  // namespace

Found events_text(const Shared<std::vector<SharedEvent>>& table) {
  if (const Entry* e = find_entry([&](const Entry& x) {
        const auto* w = std::get_if<EventsKey>(&x.holder);
        return w && table.is(*w);
      }))
    return Found{e->text, {}, false};
  EventsText made = events_json(*table);
  Found found{made.text, std::move(made.spans), true};
  insert(Entry{table.weak(), made.text, made.ends});
  return found;
}

Found baselines_text(const Shared<BaselineMap>& table) {
  if (const Entry* e = find_entry([&](const Entry& x) {
        const auto* w = std::get_if<BaselinesKey>(&x.holder);
        return w && table.is(*w);
      }))
    return Found{e->text, {}, false};
  std::string text;
  text.reserve(128);
  records::append_json(text, *table);
  SharedText shared = share(std::move(text));
  insert(Entry{table.weak(), shared, nullptr});
  return Found{shared, {}, false};
}

Found source_text(const SharedRef<musicxml::MusicXmlSource>& source) {
  const auto& p = source.ptr();
  if (const Entry* e = find_entry([&](const Entry& x) {
        const auto* w = std::get_if<SourceKey>(&x.holder);
        return w && !w->owner_before(p) && !p.owner_before(*w);
      }))
    return Found{e->text, {}, false};
  std::string text;
  text.reserve(128);
  records::append_json(text, *source);
  SharedText shared = share(std::move(text));
  insert(Entry{SourceKey(p), shared, nullptr});
  return Found{shared, {}, false};
}

void record(std::uint64_t start, const Found& found) {
  State* st = get();
  if (!st || !st->spans_on || found.text->empty()) return;
  const std::uint64_t len = found.text->size();
  if (st->cursor != start + len) return;
  st->next_spans.push_back(SerializedSpan{start, len, found.text, 0});
  if (found.spliced && !found.spans.empty()) {
    for (const auto& s : found.spans)
      if (s.length != 0) st->match_spans.push_back(SerializedSpan{start + s.output_offset, s.length, s.text, s.text_offset});
  } else {
    st->match_spans.push_back(SerializedSpan{start, len, found.text, 0});
  }
}

Flags enter(bool record_spans) {
  State* st = get();
  if (!st) return Flags{false, false, 0};
  Flags saved{st->cache_on, st->spans_on, st->cursor};
  st->cache_on = true;
  if (record_spans) {
    st->spans_on = true;
    st->cursor = 0;
    st->match_spans.clear();
    st->next_spans.clear();
  }
  return saved;
}

void leave(const Flags& saved, bool recorded) {
  State* st = get();
  if (!st) return;
  st->cache_on = saved.cache_on;
  if (recorded) {
    st->spans_on = saved.spans_on;
    st->cursor = saved.cursor;
    st->match_spans.clear();
    st->next_spans.clear();
  }
}

std::pair<std::vector<SerializedSpan>, std::vector<SerializedSpan>> take_spans() {
  State* st = get();
  if (!st) return {};
  return {std::exchange(st->match_spans, {}), std::exchange(st->next_spans, {})};
}

}  // namespace text_cache
}  // namespace model
