// Chunk identity with the last capture: whatever the reuse routes take from
// the previous capture, the cuts and digests are those of the plain rule on
// the same bytes. Each test runs on a thread of its own, so it starts without
// a last capture and with an empty text cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "history/chunk_cut.h"
#include "history/chunk_identity.h"
#include "history/last_capture.h"
#include "history/limits.h"
#include "history/payload_bytes.h"
#include "history/payload_serialize.h"
#include "model/document_json.h"
#include "records/api.h"
#include "synthetic_bytes.h"
#include "../../model/document/fixture.h"

namespace {

using chunk_fixture::Mark;
using chunk_fixture::Marked;
using chunk_fixture::splitmix64;
using history::ChunkStart;
using history::PayloadBytes;
using history::SharedPayload;

template <class F>
void on_fresh_thread(F&& f) {
  std::thread t(std::forward<F>(f));
  t.join();
}

// The identity by the plain rule alone: gear cuts, every chunk hashed.
history::PayloadIdentity plain_identity(const PayloadBytes& p) {
  history::PayloadIdentity id;
  std::uint64_t from = 0;
  for (const auto& cut : history::cut_plain(p)) {
    id.chunk_starts.push_back(ChunkStart{from, p.sha256(from, cut.end)});
    from = cut.end;
  }
  id.digest = history::chunk_digest_text(id.chunk_starts);
  return id;
}

// Identity through the thread's last capture, then remembered, as a capture does.
history::PayloadIdentity capture(const SharedPayload& p, const std::vector<model::SerializedSpan>& records = {},
                                 const std::vector<model::SerializedSpan>& fragments = {}) {
  history::PayloadIdentity id = history::identity_with_spans(*p, records);
  history::remember_with_spans(p, id.digest, id.chunk_starts, fragments);
  return id;
}

SharedPayload flat(std::string bytes) { return std::make_shared<PayloadBytes>(PayloadBytes::from_bytes(std::move(bytes))); }

model::Document random_score(std::uint64_t& rng, int events) {
  model::Document d = document_fixture::small_score();
  for (int i = 0; i < events; ++i) {
    const std::uint64_t r = splitmix64(rng);
    model::Event e = document_fixture::note("n" + std::to_string(i), "m" + std::to_string(1 + r % 3), r & 8 ? "v_rh" : "v_lh",
                                            rational::Rational{0, 1}, std::string(1, static_cast<char>('A' + r % 7)),
                                            static_cast<int>(2 + (r >> 8) % 5));
    model::push(d.events, std::move(e));
  }
  return d;
}

// One random edit of a copy: an event's pitch, an event inserted or removed,
// the title (after the events) or a bar added (before them, shifting all).
model::Document random_edit(const model::Document& before, std::uint64_t& rng, int step) {
  model::Document d = before;
  const std::uint64_t r = splitmix64(rng);
  const std::size_t n = d.events->size();
  switch (r % 6) {
    case 0: {
      const std::string id = (*d.events)[(r >> 8) % n]->id;
      d.event_mut(id)->pitches.clear();
      break;
    }
    case 1:
      (void)model::insert(d.events, (r >> 8) % n,
                          document_fixture::note("ins" + std::to_string(step), "m2", "v_rh", rational::Rational{1, 4}));
      break;
    case 2: {
      auto& entries = model::entries_mut(d.events);
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>((r >> 8) % n));
      break;
    }
    case 3: d.title = "Study " + std::to_string(step); break;
    case 4: {
      model::Measure m;
      m.id = "mx" + std::to_string(step);
      m.order = 100 + step;
      m.duration = rational::Rational{1, 1};
      d.measures.push_back(m);
      break;
    }
    default: break;  // unchanged
  }
  return d;
}

TEST(ChunkIdentity, ReuseRoutesGiveThePlainCutsAndDigestsOverRandomEdits) {
  on_fresh_thread([] {
    std::uint64_t rng = 42;
    model::Document d = random_score(rng, 6000);
    std::uint64_t spans_before = history::proven_span_hits();
    bool saw_unchanged = false;
    for (int step = 0; step < 24; ++step) {
      if (step > 0) d = random_edit(d, rng, step);
      auto written = history::serialize_limited_with_spans(d);
      ASSERT_TRUE(written) << written.error();
      auto payload = std::make_shared<PayloadBytes>(std::move(written->payload));
      const history::PayloadIdentity expected = plain_identity(*payload);
      ASSERT_GT(expected.chunk_starts.size(), 2u);
      const history::PayloadIdentity got = capture(payload, written->record_spans, written->fragment_spans);
      ASSERT_EQ(got.chunk_starts, expected.chunk_starts) << "step " << step;
      ASSERT_EQ(got.digest, expected.digest) << "step " << step;
      saw_unchanged |= got.unchanged;

      // The flat forms agree on the same bytes, with this payload remembered.
      std::string text;
      ASSERT_TRUE(payload->push_utf8_into(text));
      std::vector<std::uint64_t> ends;
      for (std::size_t k = 1; k < expected.chunk_starts.size(); ++k) ends.push_back(expected.chunk_starts[k].start);
      ends.push_back(text.size());
      EXPECT_EQ(history::chunk_ends(text), ends);
      EXPECT_EQ(history::remembered_ends(text), ends);
      EXPECT_EQ(history::chunk_digest(std::string_view(text).substr(0, ends[0])), expected.chunk_starts[0].digest);
    }
    EXPECT_TRUE(saw_unchanged);
    EXPECT_GT(history::proven_span_hits(), spans_before);
  });
}

TEST(ChunkIdentity, FlatChunkEndsMatchThePlainRuleAfterRandomByteEdits) {
  on_fresh_thread([] {
    std::uint64_t rng = 9;
    std::string bytes = chunk_fixture::random_bytes(rng, 3 << 20);
    for (int step = 0; step < 16; ++step) {
      const std::uint64_t r = splitmix64(rng);
      const std::size_t at = (r >> 8) % bytes.size();
      switch (r % 3) {
        case 0: bytes.insert(at, chunk_fixture::random_bytes(rng, 1 + (r >> 40) % 300)); break;
        case 1: bytes.erase(at, 1 + (r >> 40) % 300); break;
        default: bytes[at] = static_cast<char>(bytes[at] + 1); break;
      }
      const SharedPayload p = flat(bytes);
      EXPECT_EQ(history::chunk_ends(bytes), history::cut_plain(std::string_view(bytes))) << step;
      const auto got = capture(p);
      const auto expected = plain_identity(*p);
      ASSERT_EQ(got.chunk_starts, expected.chunk_starts) << step;
      ASSERT_EQ(got.digest, expected.digest) << step;
    }
  });
}

TEST(ChunkIdentity, CapturingTheSameDocumentTwiceIsUnchangedWithoutHashing) {
  on_fresh_thread([] {
    std::uint64_t rng = 5;
    const model::Document d = random_score(rng, 4000);
    auto one = history::serialize_limited_with_spans(d);
    ASSERT_TRUE(one);
    auto first_payload = std::make_shared<PayloadBytes>(std::move(one->payload));
    const auto first = capture(first_payload, one->record_spans, one->fragment_spans);
    EXPECT_FALSE(first.unchanged);

    auto two = history::serialize_limited_with_spans(d);
    ASSERT_TRUE(two);
    auto second_payload = std::make_shared<PayloadBytes>(std::move(two->payload));
    const std::uint64_t hits = history::last_capture_hits();
    const auto second = history::identity_with_spans(*second_payload, two->record_spans);
    EXPECT_TRUE(second.unchanged);
    EXPECT_EQ(second.digest, first.digest);
    EXPECT_EQ(second.chunk_starts, first.chunk_starts);
    // Every chunk's digest came from the last capture.
    EXPECT_EQ(history::last_capture_hits() - hits, first.chunk_starts.size());
    ASSERT_TRUE(history::remembered_cut(*second_payload));  // equal bytes
    EXPECT_EQ(*history::remembered_cut(*second_payload), first.chunk_starts);
  });
}

TEST(ChunkIdentity, AnEditNearTheEndKeepsTheEarlierChunksWithTheirDigests) {
  on_fresh_thread([] {
    std::uint64_t rng = 11;
    const model::Document before = random_score(rng, 6000);
    auto one = history::serialize_limited_with_spans(before);
    ASSERT_TRUE(one);
    const auto first = capture(std::make_shared<PayloadBytes>(std::move(one->payload)), one->record_spans,
                               one->fragment_spans);

    model::Document after = before;
    after.event_mut("n5990")->pitches.clear();
    auto two = history::serialize_limited_with_spans(after);
    ASSERT_TRUE(two);
    auto payload = std::make_shared<PayloadBytes>(std::move(two->payload));
    const std::uint64_t span_hits = history::proven_span_hits();
    const std::uint64_t hits = history::last_capture_hits();
    const auto second = history::identity_with_spans(*payload, two->record_spans);
    EXPECT_EQ(second.chunk_starts, plain_identity(*payload).chunk_starts);
    std::size_t same = 0;
    while (same < second.chunk_starts.size() && same < first.chunk_starts.size() &&
           second.chunk_starts[same] == first.chunk_starts[same])
      ++same;
    ASSERT_GE(second.chunk_starts.size(), 3u);
    EXPECT_GE(same, second.chunk_starts.size() - 2);  // only the changed chunk and after differ
    EXPECT_GE(history::last_capture_hits() - hits, same);
    EXPECT_GT(history::proven_span_hits() - span_hits, 0u);  // the events text proved them
  });
}

TEST(ChunkIdentity, AfterAnInsertionNearTheStartTheHeadRouteFindsTheLaterChunks) {
  on_fresh_thread([] {
    std::uint64_t rng = 3;
    const std::string before = chunk_fixture::random_bytes(rng, 2 << 20);
    const auto first = capture(flat(before));
    std::string after = before;
    after.insert(1000, "inserted bytes");
    const SharedPayload p = flat(after);
    const std::uint64_t hits = history::last_capture_hits();
    const auto second = history::identity_with_spans(*p, {});
    EXPECT_EQ(second.chunk_starts, plain_identity(*p).chunk_starts);
    ASSERT_EQ(second.chunk_starts.size(), first.chunk_starts.size());
    // All but the first chunk are found again, shifted, with their digests.
    EXPECT_EQ(history::last_capture_hits() - hits, first.chunk_starts.size() - 1);
    for (std::size_t k = 1; k < first.chunk_starts.size(); ++k) {
      EXPECT_EQ(second.chunk_starts[k].start, first.chunk_starts[k].start + 14);
      EXPECT_EQ(second.chunk_starts[k].digest, first.chunk_starts[k].digest);
    }
  });
}

// A chunk cut at a weak candidate was decided by a full 262144-byte window:
// a span proves it only when it covers that whole window.
TEST(ChunkIdentity, ASpanProvesAChunkOnlyOverTheBytesThatDecidedIt) {
  on_fresh_thread([] {
    Marked old_bytes(400000);
    old_bytes.at(100000, Mark::Weak);  // no strong cut: the chunk ends at 100000 after 262144 bytes
    const auto text = std::make_shared<const std::string>(old_bytes.bytes);
    auto old_payload = std::make_shared<PayloadBytes>();
    old_payload->pieces.push_back(history::PayloadPiece{0, text->size(), text});
    old_payload->total = text->size();
    const auto first = capture(old_payload, {}, {model::SerializedSpan{0, text->size(), text, 0}});
    ASSERT_EQ(first.chunk_starts.size(), 3u);
    ASSERT_EQ(first.chunk_starts[1].start, 100000u);

    // The first 150000 bytes are still the text's; a strong cut now lies
    // inside the old chunk's deciding window.
    Marked new_bytes = old_bytes;
    new_bytes.at(150000, Mark::Strong);
    const SharedPayload p = flat(new_bytes.bytes);
    const std::vector<model::SerializedSpan> records = {{0, 150000 - 64, text, 0}};
    const auto got = history::identity_with_spans(*p, records);
    EXPECT_EQ(got.chunk_starts, plain_identity(*p).chunk_starts);
    ASSERT_EQ(got.chunk_starts.size(), 2u);
    EXPECT_EQ(got.chunk_starts[1].start, 150000u);

    // Covering the window, the span proves the chunk without comparing bytes.
    const std::uint64_t span_hits = history::proven_span_hits();
    const SharedPayload same = flat(old_bytes.bytes);
    const std::vector<model::SerializedSpan> whole = {{0, text->size(), text, 0}};
    const auto proven = history::identity_with_spans(*same, whole);
    EXPECT_EQ(proven.chunk_starts, first.chunk_starts);
    EXPECT_TRUE(proven.unchanged);
    EXPECT_EQ(history::proven_span_hits() - span_hits, 3u);
  });
}

TEST(ChunkIdentity, ARememberedLastChunkIsReusedOnlyAsTheLastChunk) {
  Marked old_bytes(130000);
  old_bytes.at(100000, Mark::Strong);  // chunks [0,100000) and the last [100000,130000)
  const std::string filler(300000, chunk_fixture::quiet_byte());
  // The old bytes then more: the old last chunk's end is no cut here. The old
  // bytes cut short: its end lies past the data.
  const std::vector<std::string> news = {old_bytes.bytes + filler, old_bytes.bytes.substr(0, 120000)};
  for (bool with_spans : {false, true})
    for (const std::string& bytes : news)
      on_fresh_thread([&] {
        const auto text = std::make_shared<const std::string>(old_bytes.bytes);
        const std::vector<model::SerializedSpan> whole = {{0, text->size(), text, 0}};
        capture(flat(old_bytes.bytes), {}, whole);
        const SharedPayload p = flat(bytes);
        const std::uint64_t shared = std::min(bytes.size(), text->size());
        const std::vector<model::SerializedSpan> records = {{0, shared, text, 0}};
        const auto got = history::identity_with_spans(*p, with_spans ? records : std::vector<model::SerializedSpan>{});
        const auto expected = plain_identity(*p);
        EXPECT_EQ(got.chunk_starts, expected.chunk_starts) << bytes.size() << " spans " << with_spans;
        EXPECT_EQ(history::chunk_ends(bytes), history::cut_plain(std::string_view(bytes))) << bytes.size();
      });
}

// A replaced last capture whose payload nothing else holds hands its buffer
// to the next serialization on the thread.
TEST(ChunkIdentity, TheBufferOfADroppedPayloadServesTheNextWrite) {
  on_fresh_thread([] {
    std::uint64_t rng = 23;
    const model::Document d = random_score(rng, 500);
    auto write = [&] {
      auto w = history::serialize_limited_with_spans(d);
      EXPECT_TRUE(w);
      return std::make_shared<PayloadBytes>(std::move(w->payload));
    };
    SharedPayload first = write();
    const char* first_buffer = first->buffer.data();
    capture(first);
    first.reset();  // the last capture holds it alone
    SharedPayload held = write();
    capture(held);  // replaces the first: its buffer is parked
    const SharedPayload third = write();
    EXPECT_EQ(third->buffer.data(), first_buffer);
    const std::string held_bytes = held->buffer;
    capture(third);  // replaces `held`, still held here: its buffer stays
    EXPECT_EQ(held->buffer, held_bytes);
    EXPECT_TRUE(*write() == *held);
  });
}

TEST(ChunkIdentity, APayloadOverTheLimitLeavesNoLastCapture) {
  on_fresh_thread([] {
    const std::string small(50000, 's');
    const SharedPayload p = flat(small);
    capture(p);
    ASSERT_TRUE(history::remembered_ends(small));

    const auto quarter = std::make_shared<const std::string>(history::kMaxPayloadRawBytes / 4, 'q');
    auto huge = std::make_shared<PayloadBytes>();
    for (std::uint64_t k = 0; k < 5; ++k) huge->pieces.push_back(history::PayloadPiece{k * quarter->size(), quarter->size(), quarter});
    huge->total = 5 * quarter->size();
    history::remember_with_spans(huge, "digest", std::vector<ChunkStart>{ChunkStart{0, {}}}, {});
    EXPECT_FALSE(history::remembered_ends(small));
    EXPECT_FALSE(history::remembered_cut(*p));
    EXPECT_EQ(history::capture_cells::last_capture(), nullptr);
  });
}

TEST(ChunkIdentity, SpansThatPointNowhereAreIgnored) {
  on_fresh_thread([] {
    std::uint64_t rng = 17;
    const std::string bytes = chunk_fixture::random_bytes(rng, 600000);
    const auto text = std::make_shared<const std::string>(bytes);
    capture(flat(bytes), {}, {model::SerializedSpan{0, bytes.size(), text, 0}});
    const SharedPayload p = flat(bytes.substr(7));
    const std::uint64_t huge = ~std::uint64_t{0};
    const std::vector<model::SerializedSpan> hostile = {
        {huge - 3, 10, text, 0},         // runs past the payload, offsets overflow
        {5, huge, text, 0},              // length overflows
        {0, 100, text, huge - 50},       // text offset overflows
        {0, 0, text, 0},                 // empty
        {0, 600000 - 7, nullptr, 7},     // no text
        {0, 600000 - 7, text, 7},        // true
    };
    const auto got = history::identity_with_spans(*p, hostile);
    EXPECT_EQ(got.chunk_starts, plain_identity(*p).chunk_starts);
  });
}

TEST(ChunkIdentity, FlatFunctionsWithoutALastCapture) {
  on_fresh_thread([] {
    EXPECT_EQ(history::chunk_ends(""), std::vector<std::uint64_t>{0});
    EXPECT_FALSE(history::remembered_ends(""));
    EXPECT_EQ(history::chunk_digest("abc"), history::sha256_of("abc"));
    const SharedPayload empty = flat("");
    const auto id = capture(empty);
    ASSERT_EQ(id.chunk_starts.size(), 1u);
    EXPECT_EQ(id.digest, history::hex(history::sha256_of("")));
    EXPECT_EQ(history::remembered_ends(""), std::vector<std::uint64_t>{0});
  });
}

}  // namespace
