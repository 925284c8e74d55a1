// Deferral scopes of chunk deflation: what they note, settle, hand off and skip.

#include <gtest/gtest.h>

#include <thread>

#include "history/owed_deflate.h"
#include "history/runtime_load.h"
#include "snapshot_fixture.h"

namespace {

using snapshot_fixture::encode_bytes;
using snapshot_fixture::on_fresh_thread;

std::string text(std::size_t n, int seed) {
  std::string s(n, ' ');
  std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>('a' + x % 26);
  }
  return s;
}

bool all_deflated(const history::Snapshot& s) {
  for (const auto& chunk : *s.chunks)
    if (!chunk->has_deflate()) return false;
  return true;
}

TEST(DeferredDeflation, OutsideAScopeNothingIsOwed) {
  on_fresh_thread([] {
    EXPECT_EQ(history::owed_deflates(), 0u);
    EXPECT_FALSE(history::hand_off_owed_deflate());
    const auto s = encode_bytes(text(30000, 1), {10000, 20000});
    EXPECT_TRUE(all_deflated(s));
  });
}

TEST(DeferredDeflation, AScopeDeflatesItsChunksWhenItEnds) {
  on_fresh_thread([] {
    history::Snapshot s;
    {
      auto settle = history::defer_deflate();
      s = encode_bytes(text(30000, 2), {10000, 20000});
      EXPECT_EQ(history::owed_deflates(), 3u);
      EXPECT_FALSE(all_deflated(s));
    }
    EXPECT_EQ(history::owed_deflates(), 0u);
    EXPECT_TRUE(all_deflated(s));
  });
}

TEST(DeferredDeflation, ReleasedChunksAreSkipped) {
  on_fresh_thread([] {
    std::weak_ptr<const history::Chunk> released;
    {
      auto settle = history::defer_deflate();
      auto s = encode_bytes(text(20000, 3), {10000});
      released = s.chunks->front();
      s = {};
      EXPECT_EQ(history::owed_deflates(), 0u);
    }
    EXPECT_TRUE(released.expired());
  });
}

TEST(DeferredDeflation, AHandOffLeavesTheScopeOpenAndTheHandedChunksOwed) {
  on_fresh_thread([] {
    history::Snapshot handed, later;
    std::optional<history::OwedDeflate> owed;
    {
      auto settle = history::defer_deflate();
      handed = encode_bytes(text(20000, 4), {10000});
      owed = history::hand_off_owed_deflate();
      EXPECT_EQ(history::owed_deflates(), 0u);
      later = encode_bytes(text(20000, 5), {10000});
      EXPECT_EQ(history::owed_deflates(), 2u);
    }
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->size(), 2u);
    EXPECT_FALSE(all_deflated(handed));
    EXPECT_TRUE(all_deflated(later));
    history::settle_owed(*owed);
    EXPECT_TRUE(all_deflated(handed));
  });
}

TEST(DeferredDeflation, NestedScopesSettleTheirOwnChunks) {
  on_fresh_thread([] {
    history::Snapshot before, inner, after;
    {
      auto outer = history::defer_deflate();
      before = encode_bytes(text(20000, 6), {10000});
      {
        auto nested = history::defer_deflate();
        inner = encode_bytes(text(20000, 7), {10000});
        EXPECT_EQ(history::owed_deflates(), 2u);
      }
      EXPECT_TRUE(all_deflated(inner));
      EXPECT_FALSE(all_deflated(before));
      after = encode_bytes(text(20000, 8), {10000});
      EXPECT_EQ(history::owed_deflates(), 4u);
    }
    EXPECT_TRUE(all_deflated(before));
    EXPECT_TRUE(all_deflated(after));
  });
}

TEST(DeferredDeflation, InflationCountsBelongToTheirThread) {
  on_fresh_thread([] {
    history::clear_verified_chunks();
    const auto s = encode_bytes(text(20000, 9), {10000});
    const std::uint64_t mine = history::chunk_inflations();
    std::thread other([&] {
      for (const auto& chunk : *s.chunks) ASSERT_TRUE(history::verify_chunk(*chunk));
      EXPECT_EQ(history::chunk_inflations(), 2u);
    });
    other.join();
    EXPECT_EQ(history::chunk_inflations(), mine);
    // Already verified in this process: no inflation at all.
    for (const auto& chunk : *s.chunks) ASSERT_TRUE(history::verify_chunk(*chunk));
    EXPECT_EQ(history::chunk_inflations(), mine);
  });
}

}  // namespace
