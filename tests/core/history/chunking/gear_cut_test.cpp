// The content-defined cut rule over hand-placed cuts: the skip before
// hashing, the minimum and maximum chunk lengths, and the weak-candidate
// fallback when no strong cut comes within the maximum.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/chunk_cut.h"
#include "history/gear.h"
#include "history/payload_bytes.h"
#include "synthetic_bytes.h"

namespace {

using chunk_fixture::Mark;
using chunk_fixture::Marked;
using history::cut_plain;

TEST(GearTable, FirstSixAreFixedAndTheRestComeFromTheDocumentedSeed) {
  const std::uint64_t first[] = {0x6e789e6aa1b965f4ULL, 0x06c45d188009454fULL, 0xf88bb8a8724c81ecULL,
                                 0x1b39896a51a8749bULL, 0x53cb9f0c747ea2eaULL, 0x2c829abe1f4532e1ULL};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(history::kGear[i], first[i]) << i;
  std::uint64_t state = 0x6765617274616231ULL;  // "geartab1"
  for (int i = 6; i < 256; ++i) EXPECT_EQ(history::kGear[i], chunk_fixture::splitmix64(state)) << i;
}

struct CutCase {
  const char* name;
  std::size_t length;
  std::vector<std::pair<std::size_t, Mark>> marks;
  std::vector<std::uint64_t> ends;
};

TEST(GearCut, CutsFallWhereTheRuleSays) {
  using enum Mark;
  const std::vector<CutCase> cases = {
      {"empty", 0, {}, {0}},
      {"at most the skip is one chunk", 16320, {}, {16320}},
      {"one byte past the skip, no cut", 16321, {}, {16321}},
      {"no cut found before the end", 200000, {}, {200000}},
      {"no candidate at all: cut at the maximum", 600000, {}, {262144, 524288, 600000}},
      {"a strong cut before the minimum is ignored", 300000, {{16383, Strong}}, {262144, 300000}},
      {"a strong cut at the minimum cuts", 300000, {{16384, Strong}}, {16384, 16384 + 262144, 300000}},
      {"a weak candidate alone does not cut before the maximum", 200000, {{50000, Weak}}, {200000}},
      {"the last weak candidate when no strong cut comes", 400000, {{50000, Weak}, {100000, Weak}}, {100000, 100000 + 262144, 400000}},
      {"a strong cut wins over earlier weak candidates", 400000, {{50000, Weak}, {80000, Strong}}, {80000, 80000 + 262144, 400000}},
      {"a strong cut exactly at the maximum", 400000, {{262144, Strong}}, {262144, 400000}},
      {"a weak candidate exactly at the maximum", 400000, {{262144, Weak}}, {262144, 400000}},
      {"a candidate past the maximum belongs to the next chunk", 700000,
       {{262145, Weak}, {262144 + 16384 + 100, Strong}}, {262144, 278628, 278628 + 262144, 700000}},
      {"a strong cut at the very end", 20000, {{20000, Strong}}, {20000}},
  };
  for (const CutCase& c : cases) {
    Marked data(c.length);
    for (auto [end, mark] : c.marks) data.at(end, mark);
    EXPECT_EQ(cut_plain(std::string_view(data.bytes)), c.ends) << c.name;
    // The payload form scans pieces; it must cut the same whatever the pieces.
    history::PayloadBytes payload = history::PayloadBytes::from_bytes(data.bytes);
    std::vector<std::uint64_t> payload_ends;
    for (const auto& cut : cut_plain(payload)) payload_ends.push_back(cut.end);
    EXPECT_EQ(payload_ends, c.ends) << c.name;
  }
}

TEST(GearCut, ChunksOfRandomBytesStayWithinTheBounds) {
  std::uint64_t state = 7;
  const std::string data = chunk_fixture::random_bytes(state, 4 << 20);
  const std::vector<std::uint64_t> ends = cut_plain(std::string_view(data));
  ASSERT_GT(ends.size(), 3u);
  std::uint64_t start = 0;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    EXPECT_GE(ends[k] - start, history::kMinChunk);
    EXPECT_LE(ends[k] - start, history::kMaxChunk);
    start = ends[k];
  }
  EXPECT_EQ(ends.back(), data.size());
}

TEST(GearCut, ContentCutAtAgreesWithTheStrongWindow) {
  Marked data(100000);
  data.at(40000, Mark::Strong).at(70000, Mark::Weak);
  const history::PayloadBytes payload = history::PayloadBytes::from_bytes(data.bytes);
  EXPECT_TRUE(payload.content_cut_at(40000));
  EXPECT_FALSE(payload.content_cut_at(70000));
  EXPECT_FALSE(payload.content_cut_at(39999));
  EXPECT_FALSE(payload.content_cut_at(63));  // fewer than 64 bytes before it
  EXPECT_EQ(history::decision_length(payload, 20000, 40000), 20000u);   // a strong cut decides itself
  EXPECT_EQ(history::decision_length(payload, 0, 70000), history::kMaxChunk);  // a weak one takes the full window
  EXPECT_EQ(history::decision_length(payload, 90000, 100000), 10000u);  // the last chunk
}

}  // namespace
