// Payload bytes: the segmented writer references large record texts instead
// of copying them, keeps to the 256 MiB limit, and the payload reads across
// its pieces; a document written as a payload has exactly its JSON bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "history/limits.h"
#include "history/payload_bytes.h"
#include "history/payload_serialize.h"
#include "history/payload_writer.h"
#include "model/document_json.h"
#include "records/api.h"
#include "../../model/document/fixture.h"

namespace {

using history::OwnedRange;
using history::PayloadBytes;
using history::PayloadPiece;
using history::Segment;
using history::SegmentedBuf;
using history::SegmentedWriter;

model::SharedText text_of(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

// Owned "head", shared text, owned "tail".
PayloadBytes three_pieces(const model::SharedText& middle) {
  PayloadBytes p;
  p.buffer = "headtail";
  p.pieces.push_back(PayloadPiece{0, 4, OwnedRange{0, 4}});
  p.pieces.push_back(PayloadPiece{4, middle->size(), middle});
  p.pieces.push_back(PayloadPiece{4 + middle->size(), 4, OwnedRange{4, 8}});
  p.total = 8 + middle->size();
  return p;
}

TEST(SegmentedWriter, ReferencesTextsFrom4096BytesAndCopiesShorterOnes) {
  SegmentedWriter w(std::make_unique<SegmentedBuf>());
  const std::string short_text(4095, 'a');
  const std::string long_text(4096, 'b');
  ASSERT_TRUE(w.write("[1,"));
  ASSERT_TRUE(w.write("2,"));  // joins the owned segment before it
  ASSERT_TRUE(w.write_raw_fragment(short_text));
  ASSERT_TRUE(w.write_raw_fragment(long_text));
  ASSERT_TRUE(w.write("]"));  // after a reference: a new owned segment
  const SegmentedBuf& b = w.buf();
  EXPECT_EQ(b.bytes.size(), 5u + 4095u + 1u);  // the long text is not copied
  ASSERT_EQ(b.segments.size(), 3u);
  EXPECT_EQ(b.segments[0].kind, Segment::Owned);
  EXPECT_EQ(b.segments[0].b - b.segments[0].a, 5u + 4095u);
  EXPECT_EQ(b.segments[1].kind, Segment::Referenced);
  EXPECT_EQ(b.segments[1].a, 5u + 4095u);
  EXPECT_EQ(b.segments[1].b, 4096u);
  EXPECT_EQ(b.segments[2].kind, Segment::Owned);
  EXPECT_EQ(b.total, 5u + 4095u + 4096u + 1u);
  EXPECT_FALSE(w.error());
}

TEST(SegmentedWriter, RefusesToPassTheLimitEvenAfterReferencedTexts) {
  SegmentedWriter w(std::make_unique<SegmentedBuf>());
  const std::string quarter(history::kMaxPayloadRawBytes / 4, 'x');
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.write_raw_fragment(quarter));
  EXPECT_EQ(w.buf().total, history::kMaxPayloadRawBytes);
  EXPECT_TRUE(w.write(""));  // nothing written, nothing refused
  EXPECT_FALSE(w.write("x"));
  ASSERT_TRUE(w.error());
  EXPECT_EQ(*w.error(), "history_storage_limit");
  EXPECT_EQ(w.buf().total, history::kMaxPayloadRawBytes);
}

TEST(SerializeWithSpans, AWriteRefusedAtTheLimitIsAStorageLimitFault) {
  const history::HistoryFault limit = history::payload_write_fault(std::string("history_storage_limit"));
  EXPECT_EQ(limit.code, "history_storage_limit");
  EXPECT_EQ(limit.message, "snapshot exceeds 268435456 bytes: history_storage_limit");
  EXPECT_EQ(history::payload_write_fault(std::nullopt).code, "invalid_history");
}

TEST(PayloadBytes, ReadsAcrossPieces) {
  const auto middle = text_of(std::string(5000, 'm'));
  const PayloadBytes p = three_pieces(middle);
  std::string scratch;
  // Inside one piece the slice is borrowed from it.
  EXPECT_EQ(p.slice(10, 20, scratch).data(), middle->data() + 6);
  EXPECT_EQ(p.slice(2, 7, scratch), "admmm");
  EXPECT_EQ(p.slice(5, 5, scratch), "");

  const history::ChunkHead head = p.chunk_head_at(p.total - 10);
  EXPECT_EQ(std::string(head.begin(), head.begin() + 10), "mmmmmmtail");
  for (std::size_t i = 10; i < 32; ++i) EXPECT_EQ(head[i], 0) << i;
  EXPECT_EQ(p.chunk_head_at(p.total), history::ChunkHead{});

  const PayloadBytes flat = PayloadBytes::from_bytes("head" + *middle + "tail");
  EXPECT_TRUE(p == flat);
  EXPECT_TRUE(p.eq_range(1, flat, 1, p.total - 1));
  EXPECT_FALSE(p.eq_range(1, flat, 1, p.total));  // one byte past the end
  EXPECT_TRUE(p.eq_range(p.total, flat, 0, 0));
  EXPECT_FALSE(p.eq_range(3, flat, 4, 1));
  EXPECT_TRUE(p.eq_range_slice(2, "admm"));
  EXPECT_FALSE(p.eq_range_slice(p.total - 2, "il!"));
  EXPECT_TRUE(p.eq_range_slice(p.total, ""));
  EXPECT_EQ(p.sha256(0, p.total), history::sha256_of("head" + *middle + "tail"));

  // The same text at the same offset compares equal as a reference.
  const PayloadBytes shifted = [&] {
    PayloadBytes q = three_pieces(middle);
    q.buffer = "HEADTAIL";
    return q;
  }();
  EXPECT_TRUE(p.eq_range(4, shifted, 4, middle->size()));
  EXPECT_FALSE(p == shifted);

  std::string text = "<";
  ASSERT_TRUE(p.push_utf8_into(text));
  EXPECT_EQ(text, "<head" + *middle + "tail");
  PayloadBytes bad = PayloadBytes::from_bytes("ok\xff");
  std::string into;
  EXPECT_FALSE(bad.push_utf8_into(into));
}

TEST(PiecesFromSegments, AReferencedTextMustBeAReportedFragment) {
  const auto text = text_of(std::string(5000, 't'));
  auto written = [] {
    SegmentedBuf buf;
    buf.bytes = "{}";
    buf.segments = {Segment{Segment::Owned, 0, 1}, Segment{Segment::Referenced, 1, 5000}, Segment{Segment::Owned, 1, 2}};
    buf.total = 5002;
    return buf;
  };
  SegmentedBuf ok = written();
  const auto payload = history::pieces_from_segments(ok, {model::SerializedSpan{1, 5000, text, 0}});
  ASSERT_TRUE(payload);
  ASSERT_EQ(payload->pieces.size(), 3u);
  EXPECT_EQ(std::get<model::SharedText>(payload->pieces[1].seg).get(), text.get());
  EXPECT_TRUE(payload->eq_range_slice(0, "{" + *text + "}"));

  const std::vector<std::vector<model::SerializedSpan>> unreported = {
      {},
      {model::SerializedSpan{0, 5000, text, 0}},        // elsewhere
      {model::SerializedSpan{1, 4999, text, 1}},        // part of a text
      {model::SerializedSpan{1, 5000, text_of("x"), 0}},  // a text of another length
  };
  for (const auto& fragments : unreported) {
    SegmentedBuf buf = written();
    EXPECT_FALSE(history::pieces_from_segments(buf, fragments)) << fragments.size();
  }
}

TEST(SerializeWithSpans, LargeRecordTextsAreReferencedAndTheBytesAreThePlainJson) {
  std::thread([] {
    model::Document d = document_fixture::small_score();
    for (int i = 0; i < 200; ++i)
      model::push(d.events, document_fixture::note("x" + std::to_string(i), "m1", "v_rh", rational::Rational{0, 1}));
    const std::string plain = records::to_json(d);
    auto first = history::serialize_limited_with_spans(d);
    ASSERT_TRUE(first) << first.error();
    std::string text;
    ASSERT_TRUE(first->payload.push_utf8_into(text));
    EXPECT_EQ(text, plain);
    EXPECT_EQ(first->payload.total, plain.size());
    // The events text (well over 4096 bytes) is one shared piece, the very
    // text of the fragment span.
    int shared = 0;
    for (const auto& piece : first->payload.pieces)
      if (const auto* t = std::get_if<model::SharedText>(&piece.seg)) {
        ++shared;
        ASSERT_FALSE(first->fragment_spans.empty());
        EXPECT_EQ(t->get(), first->fragment_spans.front().text.get());
        EXPECT_EQ(piece.start, first->fragment_spans.front().output_offset);
      }
    EXPECT_EQ(shared, 1);
    EXPECT_LT(first->payload.buffer.size(), plain.size() / 2);
    EXPECT_FALSE(first->record_spans.empty());
  }).join();
}

}  // namespace
