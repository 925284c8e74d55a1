#include "engraving/engrave_threads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engraving/par_block.h"
#include "engraving/par_fanout.h"
#include "pool_test_support.h"

namespace {

using pool_test::ThreadCount;

TEST(EngraveThreads, SwitchValuesAndFallbacks) {
  const std::uint64_t processors = engraving::available_processors().value_or(1);
  struct Case {
    std::optional<std::string> value;
    std::uint64_t want;
  } cases[] = {
      {std::nullopt, processors},
      {"", processors},
      {"four", processors},
      {" 4", processors},
      {"4 ", processors},
      {"-4", processors},
      {"+", processors},
      {"-", processors},
      {"++4", processors},
      {"4x", processors},
      {"18446744073709551616", processors},   // 2^64
      {"99999999999999999999", processors},   // 20 digits above 2^64 - 1
      {"+4", 4},
      {"0004", 4},
      {"0", 0},
      {"1", 1},
      {"18446744073709551615", UINT64_MAX},
      {"+00000000000000000000000000000007", 7},  // long but small
  };
  for (const auto& c : cases) {
    ThreadCount threads(c.value);
    EXPECT_EQ(engraving::engrave_threads(), c.want) << (c.value ? "\"" + *c.value + "\"" : "unset");
  }
}

TEST(EngraveThreads, SwitchIsReadOnEveryCall) {
  ThreadCount first(std::size_t{3});
  EXPECT_EQ(engraving::engrave_threads(), 3u);
  ThreadCount second(std::size_t{5});
  EXPECT_EQ(engraving::engrave_threads(), 5u);
}

TEST(ParBlock, QuarterShareAtLeastOne) {
  struct Case {
    std::size_t items, workers, want;
  } cases[] = {
      {10, 1, 3}, {8, 2, 1},  {0, 3, 1},        {1000, 4, 63},
      {10, 2, 2}, {10, 3, 1}, {1, 1, 1},        {9, 1, 3},
      {0, 0, 1},  {7, 0, 2},  {SIZE_MAX, 1, SIZE_MAX / 4 + 1}, {SIZE_MAX, SIZE_MAX, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engraving::par_block(c.items, c.workers), c.want) << c.items << " items, " << c.workers << " workers";
  }
}

TEST(ParWorkers, LeastOfItemsThreadsAndEventBlocks) {
  struct Case {
    std::size_t events, items, threads, want;
  } cases[] = {
      {256, 1000, 8, 1}, {257, 1000, 8, 2}, {513, 1000, 8, 3}, {0, 1000, 8, 1},
      {1 << 20, 5, 8, 5}, {1 << 20, 0, 8, 1}, {1 << 20, 1000, 8, 8}, {1 << 20, 1000, 0, 1},
      {1 << 20, 1000, 1, 1},
  };
  for (const auto& c : cases) {
    ThreadCount threads(c.threads);
    const pool_test::Document document{c.events};
    EXPECT_EQ(engraving::par_workers(document, c.items), c.want)
        << c.events << " events, " << c.items << " items, " << c.threads << " threads";
  }
}

}  // namespace
