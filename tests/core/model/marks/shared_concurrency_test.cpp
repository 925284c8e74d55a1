// Copies and weak references of one holder are read and released on other
// threads while one thread keeps taking write access through the holder. The
// other threads must never see the value change under them, and every value
// must be destroyed exactly once (checked here, and by the sanitizers).

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "model/shared.h"

namespace {

using model::Shared;
using model::WeakRef;

struct Payload {
  static inline std::atomic<int> live{0};
  std::vector<int> cells;

  explicit Payload(int fill) : cells(64, fill) { ++live; }
  Payload(const Payload& o) : cells(o.cells) { ++live; }
  Payload(Payload&& o) noexcept : cells(std::move(o.cells)) { ++live; }
  ~Payload() { --live; }
  friend bool operator==(const Payload&, const Payload&) = default;

  // All cells hold one value: a write seen half-way would break this.
  bool uniform() const {
    for (int c : cells)
      if (c != cells.front()) return false;
    return true;
  }
};

TEST(SharedConcurrency, CopiesReleasedElsewhereWhileOneWriterWrites) {
  constexpr int kRounds = 40;
  constexpr int kThreads = 6;
  constexpr int kCopiesPerThread = 32;
  for (int round = 0; round < kRounds; ++round) {
    Shared<Payload> writer{Payload(round)};
    std::vector<std::vector<Shared<Payload>>> copies(kThreads);
    std::vector<std::vector<WeakRef<Payload>>> watchers(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      copies[t].assign(kCopiesPerThread, writer);
      watchers[t].push_back(writer.weak());
    }
    std::atomic<bool> go{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        auto mine = std::move(copies[t]);
        auto watching = std::move(watchers[t]);
        while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
        // Each copy still sees the value it was made from.
        while (!mine.empty()) {
          const Payload& seen = *mine.back();
          if (!seen.uniform() || seen.cells.front() != round) torn.fetch_add(1);
          Shared<Payload> again = mine.back();  // copy and release here too
          mine.pop_back();
        }
        watching.clear();
      });
    }
    go.store(true, std::memory_order_release);
    for (int i = 0; i < 2000; ++i) {
      Payload& p = writer.write();
      for (int& c : p.cells) c = round + 1000 + i;
    }
    for (auto& th : threads) th.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_TRUE(writer->uniform());
    EXPECT_EQ(writer->cells.front(), round + 1000 + 1999);
    // Everyone else is gone: write access keeps the storage now.
    EXPECT_EQ(writer.strong_count(), 1u);
    EXPECT_EQ(writer.weak_count(), 0u);
    auto watch = writer.weak();
    writer.write();
    writer.write();
    // The first write moved away from the watched storage; the second kept it.
    EXPECT_FALSE(writer.is(watch));
  }
  EXPECT_EQ(Payload::live.load(), 0);
}

TEST(SharedConcurrency, LastReleaseOnAnyThreadDestroysOnce) {
  for (int round = 0; round < 200; ++round) {
    std::vector<Shared<Payload>> holders(8, Shared<Payload>{Payload(round)});
    WeakRef<Payload> watch = holders[0].weak();
    std::vector<std::thread> threads;
    for (auto& h : holders) threads.emplace_back([taken = std::move(h)]() mutable { Shared<Payload> drop(std::move(taken)); });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(watch.live());
  }
  EXPECT_EQ(Payload::live.load(), 0);
}

}  // namespace
