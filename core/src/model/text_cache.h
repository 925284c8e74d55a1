#pragma once
// The per-thread JSON text cache of a document's three large fields: the
// events table, the reading-source baselines and the retained MusicXML
// source. Inside a recorded write (the undo history's snapshots) a field
// whose value is the very one cached is written from its cached text, and a
// changed events table is spliced from the last events text: unchanged
// leading and trailing events are copied, only the rest is written. The
// bytes are always those of a plain write.
//
// Every piece of state is per thread; nothing here takes a lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/document_refs.h"
#include "model/events_table.h"
#include "model/retained_source.h"
#include "model/shared.h"

namespace model {

using SharedText = std::shared_ptr<const std::string>;
using SharedEnds = std::shared_ptr<const std::vector<std::uint64_t>>;
using BaselineMap = std::map<std::string, SharedEvent>;

// The output bytes [output_offset, output_offset + length) equal the text's
// bytes from text_offset on.
struct SerializedSpan {
  std::uint64_t output_offset = 0;
  std::uint64_t length = 0;
  SharedText text;
  std::uint64_t text_offset = 0;
};

struct EventsText {
  SharedText text;
  SharedEnds ends;                   // per event, the offset just past its JSON
  std::vector<SerializedSpan> spans;  // reused runs, offsets within `text`
};

// The compact text of a table, reusing runs of the newest cached events text
// whose table is still alive and whose event count matches.
EventsText events_json(const std::vector<SharedEvent>& events);

// How many events texts this thread built by reusing part of an earlier one.
std::uint64_t events_spliced();

// Writers that take part in span recording advance this by every byte they
// accept.
void advance_serialize_cursor(std::uint64_t bytes);

namespace text_cache {

bool cache_on();
bool spans_on();
std::uint64_t cursor();

// Number of entries in this thread's cache (diagnostics and tests).
std::size_t entry_count();

// What a field write found or made: the text, and for a spliced events text
// the runs it reused.
struct Found {
  SharedText text;
  std::vector<SerializedSpan> spans;
  bool spliced = false;
};

Found events_text(const Shared<std::vector<SharedEvent>>& table);
Found baselines_text(const Shared<BaselineMap>& table);
Found source_text(const SharedRef<musicxml::MusicXmlSource>& source);

// After the text went to the output: spans are recorded when the output
// advanced the cursor by exactly the text's length from `start`.
void record(std::uint64_t start, const Found& found);

struct Flags {
  bool cache_on;
  bool spans_on;
  std::uint64_t cursor;
};
// Switches the cache on; a recorded scope also switches span recording on,
// starts the cursor at 0 and empties both span lists.
Flags enter(bool record_spans);
// Restores the cache flag; a recorded scope also restores span recording and
// the cursor and empties both lists.
void leave(const Flags& saved, bool recorded);
std::pair<std::vector<SerializedSpan>, std::vector<SerializedSpan>> take_spans();

}  // namespace text_cache

// Writes one cached field: through the cache inside a cache scope, directly
// otherwise. `find` produces the cache's answer; `direct` writes the value.
template <class S, class Find, class Direct>
void serialize_cached(S& s, Find&& find, Direct&& direct) {
  if constexpr (requires { s.raw(std::string_view{}); }) {
    if (text_cache::cache_on()) {
      text_cache::Found found = find();
      if constexpr (requires { s.flush(); }) s.flush();
      const std::uint64_t start = text_cache::spans_on() ? text_cache::cursor() : 0;
      s.raw(*found.text);
      text_cache::record(start, found);
      return;
    }
  }
  direct();
}

// Runs a write with the cache on and spans recorded; gives the regions of
// the output copied from cached texts, the write's own result, and one span
// per cached field text written whole. Flags, cursor and lists are restored
// and emptied on every way out.
template <class F>
auto with_json_cache_recorded(F&& write) {
  struct Guard {
    text_cache::Flags saved;
    ~Guard() { text_cache::leave(saved, true); }
  };
  Guard guard{text_cache::enter(true)};
  using R = std::invoke_result_t<F>;
  if constexpr (std::is_void_v<R>) {
    std::forward<F>(write)();
    auto [match, next] = text_cache::take_spans();
    return std::pair{std::move(match), std::move(next)};
  } else {
    R result = std::forward<F>(write)();
    auto [match, next] = text_cache::take_spans();
    return std::tuple<std::vector<SerializedSpan>, R, std::vector<SerializedSpan>>{std::move(match),
                                                                                   std::move(result), std::move(next)};
  }
}

// The cache on without span recording.
template <class F>
decltype(auto) with_json_cache(F&& write) {
  struct Off {
    text_cache::Flags saved;
    ~Off() { text_cache::leave(saved, false); }
  };
  Off off{text_cache::enter(false)};
  return std::forward<F>(write)();
}

}  // namespace model
