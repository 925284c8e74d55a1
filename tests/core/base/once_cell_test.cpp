#include "base/once_cell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(OnceCell, MakesTheValueOnceAndKeepsIt) {
  base::OnceCell<std::string> cell;
  EXPECT_EQ(cell.get(), nullptr);
  int runs = 0;
  const std::string& first = cell.get_or_init([&] {
    ++runs;
    return std::string("made");
  });
  const std::string& second = cell.get_or_init([&] {
    ++runs;
    return std::string("again");
  });
  EXPECT_EQ(first, "made");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(cell.get(), &first);
  EXPECT_EQ(runs, 1);
}

TEST(OnceCell, AnInitialiserThatThrowsLeavesTheCellEmptyForTheNextReader) {
  base::OnceCell<int> cell;
  int runs = 0;
  auto failing = [&]() -> int {
    ++runs;
    throw std::runtime_error("not yet");
  };
  EXPECT_THROW(cell.get_or_init(failing), std::runtime_error);
  EXPECT_EQ(cell.get(), nullptr);
  EXPECT_THROW(cell.get_or_init(failing), std::runtime_error);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(cell.get_or_init([&] {
    ++runs;
    return 7;
  }),
            7);
  EXPECT_EQ(runs, 3);
}

TEST(OnceCell, AThrowingInitialiserOnOneThreadIsRetriedByAnother) {
  base::OnceCell<int> cell;
  std::thread([&] {
    EXPECT_THROW(cell.get_or_init([]() -> int { throw std::runtime_error("first reader fails"); }),
                 std::runtime_error);
  }).join();
  int value = 0;
  std::thread([&] { value = cell.get_or_init([] { return 42; }); }).join();
  EXPECT_EQ(value, 42);
}

TEST(OnceCell, RacingReadersRunTheInitialiserOnceAndShareItsValue) {
  constexpr int kThreads = 16;
  base::OnceCell<std::vector<int>> cell;
  std::atomic<int> runs{0};
  std::latch start(kThreads);
  std::vector<const std::vector<int>*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &cell.get_or_init([&] {
        runs.fetch_add(1);
        // Keeps the others waiting on the cell while the value is made.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::vector<int>{1, 2, 3};
      });
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(runs.load(), 1);
  for (const auto* value : seen) {
    ASSERT_EQ(value, seen[0]);
    EXPECT_EQ(*value, (std::vector<int>{1, 2, 3}));
  }
}

// A value that can neither move nor copy is built in place.
struct Pinned {
  explicit Pinned(int v) : value(v) {}
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
  int value;
  std::mutex lock;
};

TEST(OnceCell, BuildsAValueThatCannotMove) {
  base::OnceCell<Pinned> cell;
  EXPECT_EQ(cell.get_or_init([] { return Pinned(5); }).value, 5);
}

// Constant-initialised, so a process-wide cell is ready before any dynamic
// initialiser that might read it.
constinit base::OnceCell<int> PROCESS_WIDE;

TEST(OnceCell, CanBeConstantInitialised) { EXPECT_EQ(PROCESS_WIDE.get_or_init([] { return 3; }), 3); }

}  // namespace
