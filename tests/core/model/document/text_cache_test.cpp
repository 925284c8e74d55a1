// The per-thread JSON text cache: a recorded write gives exactly the bytes of
// a plain write, reuses the texts of unchanged fields, splices an edited
// events table from the last one, and says where the reused bytes lie.
// Each test runs on a thread of its own, so it starts with an empty cache.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fixture.h"
#include "model/document_json.h"
#include "model/text_cache.h"
#include "records/api.h"

namespace {

using document_fixture::note;
using document_fixture::small_score;
using model::Document;
using model::SerializedSpan;
using rational::Rational;

template <class F>
void on_fresh_thread(F&& f) {
  std::thread t(std::forward<F>(f));
  t.join();
}

// A history-like output: counts every byte it accepts on the cursor.
struct CountingOutput : records::ByteOutput {
  std::string bytes;
  bool fail_after_first = false;
  int writes = 0;
  bool write(std::string_view b) override {
    if (fail_after_first && writes++ > 0) return false;
    bytes.append(b);
    model::advance_serialize_cursor(b.size());
    return true;
  }
};

struct Snapshot {
  std::string text;
  bool ok = false;
  std::vector<SerializedSpan> match;
  std::vector<SerializedSpan> next;
};

Snapshot recorded(const Document& d, bool fail = false) {
  CountingOutput out;
  out.fail_after_first = fail;
  auto [match, ok, next] = model::with_json_cache_recorded([&] {
    records::StreamSink s(out);
    records::Codec<Document>::write(s, d);
    s.flush();
    return s.ok();
  });
  return Snapshot{out.bytes, ok, std::move(match), std::move(next)};
}

// Every span states a true copy.
void expect_spans_hold(const std::string& output, const std::vector<SerializedSpan>& spans) {
  for (const auto& s : spans) {
    ASSERT_LE(s.output_offset + s.length, output.size());
    ASSERT_LE(s.text_offset + s.length, s.text->size());
    EXPECT_EQ(output.compare(s.output_offset, s.length, *s.text, s.text_offset, s.length), 0);
  }
}

std::size_t events_start(const std::string& text) { return text.find(R"("events":)") + 9; }

TEST(TextCache, OffTheCacheIsNeitherConsultedNorFilled) {
  on_fresh_thread([] {
    Document d = small_score();
    const std::string plain = records::to_json(d);
    EXPECT_EQ(model::text_cache::entry_count(), 0u);
    EXPECT_EQ(model::events_spliced(), 0u);
    EXPECT_FALSE(model::text_cache::cache_on());
    // A compact buffer inside the cache scope: same bytes, no spans.
    auto [match, text, next] = model::with_json_cache_recorded([&] { return records::to_json(d); });
    EXPECT_EQ(text, plain);
    EXPECT_TRUE(match.empty());
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(model::text_cache::entry_count(), 1u);  // the events; no baselines to write
  });
}

TEST(TextCache, SecondSnapshotAfterOneEditReusesEveryOtherEvent) {
  on_fresh_thread([] {
    Document d = small_score();
    const Snapshot first = recorded(d);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.text, records::to_json(d));
    expect_spans_hold(first.text, first.match);
    expect_spans_hold(first.text, first.next);

    // The history keeps the previous version, so its table stays alive.
    const Document previous = d;
    d.event_mut("e22")->pitches[0].octave = 6;  // one event in the middle
    const Snapshot second = recorded(d);
    EXPECT_EQ(second.text, records::to_json(d));
    EXPECT_EQ(model::events_spliced(), 1u);
    expect_spans_hold(second.text, second.match);
    expect_spans_hold(second.text, second.next);

    // The events text is the copied prefix, the one event written, and the
    // copied suffix: two match spans that cover everything else.
    const std::size_t start = events_start(second.text);
    std::vector<SerializedSpan> in_events;
    for (const auto& s : second.match)
      if (s.output_offset >= start && s.output_offset < start + 4000) in_events.push_back(s);
    ASSERT_EQ(in_events.size(), 2u);
    EXPECT_EQ(in_events[0].output_offset, start + 1);
    const std::string changed = records::to_json(*d.event("e22"));
    const std::size_t written_at = second.text.find(changed);
    EXPECT_EQ(in_events[0].output_offset + in_events[0].length + 1, written_at);
    EXPECT_EQ(in_events[1].output_offset, written_at + changed.size() + 1);
    // The whole events text is recorded as one next span.
    EXPECT_TRUE(std::any_of(second.next.begin(), second.next.end(),
                            [&](const SerializedSpan& s) { return s.output_offset == start; }));
  });
}

TEST(TextCache, UnchangedDocumentHitsEveryCachedField) {
  on_fresh_thread([] {
    Document d = small_score();
    d.musicxml_source = model::SharedRef(musicxml::MusicXmlSource{});
    d.reading_source_baselines.write().emplace("b", d.events->front());
    recorded(d);
    Document copy = d;  // shares all three values
    const Snapshot again = recorded(copy);
    EXPECT_EQ(again.text, records::to_json(d));
    EXPECT_EQ(again.next.size(), 3u);
    EXPECT_EQ(again.match.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(again.next[i].output_offset, again.match[i].output_offset);
      EXPECT_EQ(again.next[i].length, again.match[i].text->size());
    }
    EXPECT_EQ(model::events_spliced(), 0u);
    // Equal content in a separate allocation is another value: another entry.
    const auto before = model::text_cache::entry_count();
    Document other = d;
    other.musicxml_source = model::SharedRef(musicxml::MusicXmlSource{});
    recorded(other);
    EXPECT_EQ(model::text_cache::entry_count(), before + 1);
  });
}

TEST(TextCache, NothingIsReusedOnceTheEarlierTableIsGone) {
  on_fresh_thread([] {
    Document d = small_score();
    recorded(d);
    d.event_mut("e22")->pitches[0].octave = 6;  // in place: the old table is gone
    const Snapshot second = recorded(d);
    EXPECT_EQ(second.text, records::to_json(d));
    EXPECT_EQ(model::events_spliced(), 0u);
    const std::size_t start = events_start(second.text);
    EXPECT_TRUE(std::any_of(second.match.begin(), second.match.end(), [&](const SerializedSpan& s) {
      return s.output_offset == start && s.text_offset == 0 && s.length == s.text->size();
    }));
  });
}

TEST(TextCache, AppendedAndFrontRemovedEventsSplice) {
  on_fresh_thread([] {
    Document d = small_score();
    recorded(d);
    Document kept = d;
    model::push(d.events, note("tail", "m3", "v_lh", {1, 4}));
    Snapshot appended = recorded(d);
    EXPECT_EQ(appended.text, records::to_json(d));
    EXPECT_EQ(model::events_spliced(), 1u);

    kept = d;
    d.events.write().erase(d.events.write().begin(), d.events.write().begin() + 2);
    Snapshot trimmed = recorded(d);
    EXPECT_EQ(trimmed.text, records::to_json(d));
    EXPECT_EQ(model::events_spliced(), 2u);
    expect_spans_hold(trimmed.text, trimmed.match);

    kept = d;
    d.events.write().clear();
    EXPECT_EQ(recorded(d).text, records::to_json(d));
    EXPECT_NE(records::to_json(d).find(R"("events":[])"), std::string::npos);
  });
}

TEST(TextCache, EventsJsonSplicesAgainstTheNewestLiveTable) {
  on_fresh_thread([] {
    using model::SharedEvent;
    auto ev = [](std::string id) { return SharedEvent(note(std::move(id), "m1", "v", {0, 1})); };
    model::EventsTable table(std::vector<SharedEvent>{ev("A"), ev("B"), ev("C")});
    model::with_json_cache([&] { (void)model::text_cache::events_text(table); });
    std::vector<SharedEvent> next = *table;
    next[1] = ev("B2");
    model::EventsText made = model::events_json(next);
    std::string expected = "[";
    for (std::size_t i = 0; i < next.size(); ++i) expected += (i ? "," : "") + records::to_json(*next[i]);
    expected += "]";
    EXPECT_EQ(*made.text, expected);
    ASSERT_EQ(made.spans.size(), 2u);
    EXPECT_EQ(made.spans[0].output_offset, 1u);
    expect_spans_hold(*made.text, made.spans);
    ASSERT_EQ(made.ends->size(), 3u);
    EXPECT_EQ(made.ends->back() + 1, made.text->size());
    EXPECT_EQ((*made.text)[(*made.ends)[0]], ',');
  });
}

TEST(TextCache, SixEntriesAtMostOldestEvictedDeadRemovedFirst) {
  on_fresh_thread([] {
    std::vector<model::SharedRef<musicxml::MusicXmlSource>> sources;
    for (int i = 0; i < 7; ++i) {
      musicxml::MusicXmlSource s;
      s.format = std::to_string(i);
      sources.emplace_back(s);
    }
    auto write = [](const model::SharedRef<musicxml::MusicXmlSource>& s) {
      model::with_json_cache([&] { (void)model::text_cache::source_text(s); });
    };
    for (int i = 0; i < 6; ++i) write(sources[i]);
    EXPECT_EQ(model::text_cache::entry_count(), 6u);
    write(sources[6]);
    EXPECT_EQ(model::text_cache::entry_count(), 6u);
    // Dropped values' entries go at the next insertion, before the count.
    sources.erase(sources.begin() + 1, sources.begin() + 4);
    musicxml::MusicXmlSource late;
    late.format = "late";
    model::SharedRef<musicxml::MusicXmlSource> extra(late);
    write(extra);
    EXPECT_EQ(model::text_cache::entry_count(), 4u);
  });
}

TEST(TextCache, TextsStillHeldByASpanAreNeverReused) {
  on_fresh_thread([] {
    Document d = small_score();
    const Snapshot first = recorded(d);
    const std::size_t start = events_start(first.text);
    auto held = std::find_if(first.next.begin(), first.next.end(),
                             [&](const SerializedSpan& s) { return s.output_offset == start; });
    ASSERT_NE(held, first.next.end());
    const std::string copy = *held->text;
    // Several versions later every earlier table is gone; the held text is intact.
    for (int octave = 1; octave < 5; ++octave) {
      Document previous = d;
      d.event_mut("e31")->pitches[0].octave = octave;
      EXPECT_EQ(recorded(d).text, records::to_json(d));
    }
    EXPECT_EQ(*held->text, copy);
  });
}

TEST(TextCache, FailedWriteRestoresTheFlagsAndEmptiesTheLists) {
  on_fresh_thread([] {
    Document d = small_score();
    Snapshot failed = recorded(d, true);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(model::text_cache::cache_on());
    EXPECT_FALSE(model::text_cache::spans_on());
    EXPECT_EQ(model::text_cache::cursor(), 0u);
    // The entries made before the failure serve the next write.
    Snapshot next = recorded(d);
    EXPECT_EQ(next.text, records::to_json(d));
  });
}

TEST(TextCache, ValueTreeInsideTheScopeIsTheSameTree) {
  on_fresh_thread([] {
    Document d = small_score();
    const json::Value plain = records::to_value(d);
    auto [match, tree, next] = model::with_json_cache_recorded([&] { return records::to_value(d); });
    EXPECT_EQ(tree, plain);
  });
}

}  // namespace
