#include "engraving/par_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pool_test_support.h"

namespace {

namespace pp = engraving::par_pool;
using pool_test::ThreadCount;
using pool_test::wait_until;

struct ComputationFault : std::runtime_error {
  ComputationFault() : std::runtime_error("computation fault") {}
};

// A one-worker pool whose worker the tests can keep busy, so that a slot's
// task is sure to stay queued.
class OneWorker : public ::testing::Test {
 protected:
  static const pp::Pool& pool() {
    static const pp::Pool one = pp::start_pool(1);
    return one;
  }

  void occupy_worker() {
    occupier_ = std::thread([this] {
      auto job = [this] {
        occupied_ = true;
        wait_until([this] { return release_.load(); });
      };
      pp::run_on(pool(), 1, job, [this] { wait_until([this] { return occupied_.load(); }); });
    });
    ASSERT_TRUE(wait_until([this] { return occupied_.load(); }));
  }

  void release_worker() {
    release_ = true;
    if (occupier_.joinable()) occupier_.join();
  }

  void TearDown() override { release_worker(); }

  ThreadCount threads_{std::size_t{8}};
  std::thread occupier_;
  std::atomic<bool> occupied_{false}, release_{false};
};

TEST_F(OneWorker, ATaskTakenByAWorkerIsWaitedForAndItsOutputReturned) {
  std::atomic<int> runs{0};
  std::atomic<bool> started{false}, finish{false};
  std::thread::id ran_on;
  pp::Slot slot([&] {
    ++runs;
    ran_on = std::this_thread::get_id();
    started = true;
    wait_until([&] { return finish.load(); });
    return std::string("from the worker");
  });
  auto guard = slot.start_on(pool());
  ASSERT_TRUE(wait_until([&] { return started.load(); }));
  finish = true;
  EXPECT_EQ(std::move(guard).join(), "from the worker");
  EXPECT_EQ(runs.load(), 1);
  EXPECT_NE(ran_on, std::this_thread::get_id());
}

TEST_F(OneWorker, AJoinBeforeAnyWorkerTookTheTaskRunsItOnTheJoiner) {
  occupy_worker();
  int runs = 0;
  std::thread::id ran_on;
  pp::Slot slot([&] {
    ++runs;
    ran_on = std::this_thread::get_id();
    return 7;
  });
  auto guard = slot.start_on(pool());
  {
    std::lock_guard lock(pool().shared->mutex);
    EXPECT_EQ(pool().shared->queue.size(), 1u);
  }
  EXPECT_EQ(std::move(guard).join(), 7);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  std::lock_guard lock(pool().shared->mutex);
  EXPECT_TRUE(pool().shared->queue.empty()) << "the joiner left its task queued";
}

TEST_F(OneWorker, ADroppedGuardWithdrawsItsQueuedTaskAndNeverRuns) {
  occupy_worker();
  int runs = 0;
  {
    pp::Slot slot([&] { return ++runs; });
    auto guard = slot.start_on(pool());
  }
  release_worker();
  std::atomic<bool> later{false};
  auto job = [&] { later = true; };
  pp::run_on(pool(), 1, job, [&] { wait_until([&] { return later.load(); }); });
  EXPECT_EQ(runs, 0);
}

TEST_F(OneWorker, AFaultOnTheWorkerIsRaisedByJoin) {
  std::atomic<bool> started{false};
  pp::Slot slot([&]() -> int {
    started = true;
    throw ComputationFault();
  });
  auto guard = slot.start_on(pool());
  ASSERT_TRUE(wait_until([&] { return started.load(); }));
  EXPECT_THROW(std::move(guard).join(), ComputationFault);
}

TEST_F(OneWorker, AFaultOnTheJoinerPropagatesDirectly) {
  occupy_worker();
  pp::Slot slot([]() -> int { throw ComputationFault(); });
  auto guard = slot.start_on(pool());
  EXPECT_THROW(std::move(guard).join(), ComputationFault);
}

TEST(Slot, APoolWithoutWorkersRunsTheComputationInsideJoin) {
  ThreadCount threads(std::size_t{8});
  pp::Pool none = pp::start_pool(0);
  std::thread::id ran_on;
  bool ran_before_join = false;
  bool in_join = false;
  pp::Slot slot([&] {
    ran_before_join = !in_join;
    ran_on = std::this_thread::get_id();
    return 1;
  });
  auto guard = slot.start_on(none);
  in_join = true;
  EXPECT_EQ(std::move(guard).join(), 1);
  EXPECT_FALSE(ran_before_join);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(Slot, ASecondJoinFindsNoOutput) {
  ThreadCount threads(std::size_t{1});
  pp::Slot slot([] { return 1; });
  auto guard = slot.start();
  EXPECT_EQ(std::move(guard).join(), 1);
  try {
    std::move(guard).join();
    FAIL() << "a second join handed out a result";
  } catch (const pp::PoolFault& fault) {
    EXPECT_EQ(fault.kind(), pp::FaultKind::slot_output_missing);
    EXPECT_STREQ(fault.what(), "slot output present");
  }
}

TEST(ParJoin, ResultsInArgumentOrderAndInlineOrderIsAThenB) {
  for (const std::size_t threads : {1u, 2u, 8u}) {
    ThreadCount count(threads);
    std::vector<char> order;
    std::mutex order_mutex;
    auto [a, b] = engraving::par_join(
        [&] {
          std::lock_guard lock(order_mutex);
          order.push_back('a');
          return std::string("first");
        },
        [&] {
          std::lock_guard lock(order_mutex);
          order.push_back('b');
          return 2;
        });
    EXPECT_EQ(a, "first") << threads;
    EXPECT_EQ(b, 2) << threads;
    ASSERT_EQ(order.size(), 2u);
    if (threads == 1) {
      EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    }
  }
}

TEST(ParJoin, OnAWorkerJoinsAndSlotsRunInlineInOrder) {
  ThreadCount threads(std::size_t{8});
  std::atomic<bool> done{false};
  std::vector<std::thread::id> ran;
  std::thread::id worker;
  auto job = [&] {
    if (done.exchange(true)) return;
    worker = std::this_thread::get_id();
    engraving::par_join([&] { ran.push_back(std::this_thread::get_id()); return 0; },
                        [&] { ran.push_back(std::this_thread::get_id()); return 0; });
    // A slot started here queues nothing: it runs inside join, on this worker.
    pp::Slot slot([&] { ran.push_back(std::this_thread::get_id()); return 0; });
    auto guard = slot.start();
    ran.push_back(std::thread::id());
    std::move(guard).join();
  };
  pp::run(1, job, [&] { ASSERT_TRUE(wait_until([&] { return done.load(); })); });
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran[0], worker);
  EXPECT_EQ(ran[1], worker);
  EXPECT_EQ(ran[2], std::thread::id()) << "the slot ran before its join";
  EXPECT_EQ(ran[3], worker);
}

TEST(ParJoin, AFaultOfBWinsOverAFaultOfA) {
  ThreadCount threads(std::size_t{8});
  struct BFault {};
  for (int round = 0; round < 20; ++round) {
    EXPECT_THROW(engraving::par_join([]() -> int { throw ComputationFault(); }, []() -> int { throw BFault(); }),
                 BFault);
  }
}

TEST(ParJoin, AFaultOfAReachesTheCaller) {
  for (const std::size_t threads : {1u, 8u}) {
    ThreadCount count(threads);
    EXPECT_THROW(engraving::par_join([]() -> int { throw ComputationFault(); }, [] { return 1; }), ComputationFault);
  }
}

TEST(ParJoin, ManyConcurrentJoinsComputeEachSideOnce) {
  ThreadCount threads(std::size_t{8});
  std::atomic<int> a_runs{0}, b_runs{0}, wrong{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 4; ++c) {
    callers.emplace_back([&, c] {
      for (int i = 0; i < 200; ++i) {
        auto [a, b] = engraving::par_join([&] { ++a_runs; return c * 1000 + i; }, [&] { ++b_runs; return -i; });
        if (a != c * 1000 + i || b != -i) ++wrong;
      }
    });
  }
  for (auto& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(a_runs.load(), 800);
  EXPECT_EQ(b_runs.load(), 800);
}

}  // namespace
