#include "engraving/par_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engraving/engrave_threads.h"
#include "engraving/par_fanout.h"
#include "engraving/par_slot.h"
#include "pool_test_support.h"

namespace {

namespace pp = engraving::par_pool;
using pool_test::ThreadCount;
using pool_test::wait_until;

struct TaskFault : std::runtime_error {
  explicit TaskFault(int id) : std::runtime_error("task fault " + std::to_string(id)), id(id) {}
  int id;
};
struct CallerFault : std::runtime_error {
  CallerFault() : std::runtime_error("caller fault") {}
};

// A pool of its own for tests that need to know how many workers there are;
// its workers idle for the rest of the test process like the global ones.
const pp::Pool& pool_of(std::size_t workers) {
  static const pp::Pool one = pp::start_pool(1);
  static const pp::Pool two = pp::start_pool(2);
  static const pp::Pool none = pp::start_pool(0);
  return workers == 0 ? none : workers == 1 ? one : two;
}

TEST(Latch, CompletesOnceWhenTheLastTaskIsAccountedFor) {
  pp::Latch latch(3);
  latch.complete(2);
  latch.record_panic(std::make_exception_ptr(TaskFault(1)));
  latch.record_panic(std::make_exception_ptr(TaskFault(2)));
  latch.complete(1);
  const std::exception_ptr fault = latch.wait();
  ASSERT_TRUE(fault);
  try {
    std::rethrow_exception(fault);
  } catch (const TaskFault& f) {
    EXPECT_EQ(f.id, 1) << "the first recorded fault wins";
  }
  EXPECT_FALSE(latch.wait()) << "the fault is taken out by the wait";
}

TEST(TaskQueue, RemovingOneLatchKeepsTheOthersInOrderAcrossTheRingsEnd) {
  pp::TaskQueue queue;
  pp::Latch mine(0), a(0), b(0);
  // Slide the ring so that the tasks wrap around its end.
  for (int i = 0; i < 60; ++i) queue.push_back({nullptr, nullptr, &a});
  for (int i = 0; i < 60; ++i) queue.pop_front();
  std::vector<pp::Latch*> pushed = {&a, &mine, &b, &mine, &a, &mine, &b};
  for (int i = 0; i < 7; ++i) {
    for (auto* latch : pushed) queue.push_back({nullptr, reinterpret_cast<void*>(std::intptr_t{i}), latch});
  }
  EXPECT_EQ(queue.remove_latch(&mine), 21u);
  ASSERT_EQ(queue.size(), 28u);
  std::size_t at = 0;
  for (int i = 0; i < 7; ++i) {
    for (auto* latch : {&a, &b, &a, &b}) {
      EXPECT_EQ(queue.at(at).latch, latch) << at;
      EXPECT_EQ(queue.at(at).data, reinterpret_cast<void*>(std::intptr_t{i})) << at;
      ++at;
    }
  }
  EXPECT_EQ(queue.remove_latch(&mine), 0u);
}

TEST(ParPoolRun, TaskCountIsTheLeastOfWorkersWantedAndThreadsBesideTheCaller) {
  struct Case {
    std::size_t workers, wanted, threads, want;
  } cases[] = {
      {2, 5, 8, 2}, {2, 1, 8, 1}, {2, 5, 2, 1}, {2, 5, 1, 0}, {2, 5, 0, 0}, {0, 5, 8, 0}, {2, 0, 8, 0}, {2, 5, 1000, 2},
  };
  for (const auto& c : cases) {
    ThreadCount threads(c.threads);
    EXPECT_EQ(pp::task_count(pool_of(c.workers), c.wanted), c.want)
        << c.workers << " workers, " << c.wanted << " wanted, " << c.threads << " threads";
  }
}

TEST(ParPoolRun, InlineCasesCallWorkOnceAndRunNoTask) {
  struct Case {
    const char* what;
    std::size_t wanted;
    std::optional<std::string> threads;
  } cases[] = {{"nothing wanted", 0, std::nullopt}, {"one thread", 4, "1"}, {"no threads", 4, "0"}};
  for (const auto& c : cases) {
    ThreadCount threads(c.threads);
    std::atomic<int> tasks{0};
    int works = 0;
    auto job = [&] { ++tasks; };
    const auto caller = std::this_thread::get_id();
    pp::run(c.wanted, job, [&] {
      ++works;
      EXPECT_EQ(std::this_thread::get_id(), caller);
    });
    EXPECT_EQ(works, 1) << c.what;
    EXPECT_EQ(tasks.load(), 0) << c.what;
  }
}

TEST(ParPoolRun, APoolWithoutWorkersRunsWorkAlone) {
  ThreadCount threads(std::size_t{8});
  int works = 0, tasks = 0;
  auto job = [&] { ++tasks; };
  pp::run_on(pool_of(0), 4, job, [&] { ++works; });
  EXPECT_EQ(works, 1);
  EXPECT_EQ(tasks, 0);
}

TEST(ParPoolRun, ThreadsAboveTheProcessorCountQueueAtMostTheWorkerCount) {
  ThreadCount threads(std::size_t{1000});
  std::atomic<int> tasks{0};
  auto job = [&] { ++tasks; };
  // The caller waits for both workers so that every queued task gets run.
  pp::run_on(pool_of(2), 100, job, [&] { ASSERT_TRUE(wait_until([&] { return tasks.load() >= 2; })); });
  EXPECT_EQ(tasks.load(), 2);
}

TEST(ParPoolRun, NestedRunOnAWorkerIsInline) {
  ThreadCount threads(std::size_t{8});
  std::atomic<int> outer{0}, inner_tasks{0}, inner_works{0}, inner_elsewhere{0};
  auto inner_job = [&] { ++inner_tasks; };
  auto job = [&] {
    const auto me = std::this_thread::get_id();
    pp::run(4, inner_job, [&] {
      ++inner_works;
      if (std::this_thread::get_id() != me) ++inner_elsewhere;
    });
    ++outer;
  };
  pp::run(3, job, [&] { ASSERT_TRUE(wait_until([&] { return outer.load() >= 1; })); });
  EXPECT_GE(outer.load(), 1);
  EXPECT_EQ(inner_works.load(), outer.load());
  EXPECT_EQ(inner_tasks.load(), 0);
  EXPECT_EQ(inner_elsewhere.load(), 0);
}

TEST(ParPoolRun, ATaskFaultIsRaisedOnTheCallerWithItsPayload) {
  ThreadCount threads(std::size_t{8});
  std::atomic<int> started{0};
  auto job = [&] {
    const int id = ++started;
    throw TaskFault(100 + id);
  };
  try {
    pp::run(1, job, [&] { ASSERT_TRUE(wait_until([&] { return started.load() == 1; })); });
    FAIL() << "the task's fault was swallowed";
  } catch (const TaskFault& fault) {
    EXPECT_EQ(fault.id, 101);
    EXPECT_STREQ(fault.what(), "task fault 101");
  }
}

TEST(ParPoolRun, OfTwoTaskFaultsTheCallerSeesOneAndTheWorkersSurvive) {
  ThreadCount threads(std::size_t{8});
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> started{0};
    auto job = [&] { throw TaskFault(++started); };
    try {
      pp::run(2, job, [&] { ASSERT_TRUE(wait_until([&] { return started.load() == 2; })); });
      FAIL() << "no fault reached the caller";
    } catch (const TaskFault& fault) {
      EXPECT_TRUE(fault.id == 1 || fault.id == 2) << fault.id;
    }
  }
}

TEST(ParPoolRun, TheCallersOwnFaultWinsAfterItsStartedTasksFinished) {
  ThreadCount threads(std::size_t{8});
  std::atomic<int> started{0}, finished{0};
  auto job = [&] {
    ++started;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++finished;
    throw TaskFault(1);
  };
  try {
    pp::run(3, job, [&] {
      ASSERT_TRUE(wait_until([&] { return started.load() >= 1; }));
      throw CallerFault();
    });
    FAIL() << "the caller's fault was swallowed";
  } catch (const CallerFault&) {
    EXPECT_EQ(finished.load(), started.load()) << "the caller left while a task still ran";
  }
}

TEST(ParPoolRun, ABusyPoolLeavesTheCallerAloneAndOtherCallersTasksQueuedInOrder) {
  ThreadCount threads(std::size_t{8});
  const pp::Pool& pool = pool_of(1);

  // Another caller's task occupies the only worker.
  std::atomic<bool> occupied{false}, release{false};
  auto blocking_job = [&] {
    occupied = true;
    wait_until([&] { return release.load(); });
  };
  // Its own work waits for the worker to take the task, or it would withdraw it.
  std::thread other([&] { pp::run_on(pool, 1, blocking_job, [&] { wait_until([&] { return occupied.load(); }); }); });
  ASSERT_TRUE(wait_until([&] { return occupied.load(); }));

  // A third caller's two tasks wait behind it.
  std::vector<int> order;
  std::mutex order_mutex;
  struct Tagged {
    int tag;
    std::vector<int>* order;
    std::mutex* mutex;
    void operator()() {
      std::lock_guard lock(*mutex);
      order->push_back(tag);
    }
  } first{1, &order, &order_mutex}, second{2, &order, &order_mutex};
  pp::Latch third(2);
  pp::push_tasks(*pool.shared, pp::Task{&pp::run_invoke<Tagged>, &first, &third}, 1);
  pp::push_tasks(*pool.shared, pp::Task{&pp::run_invoke<Tagged>, &second, &third}, 1);

  int tasks = 0, works = 0;
  auto job = [&] { ++tasks; };
  pp::run_on(pool, 4, job, [&] { ++works; });
  EXPECT_EQ(works, 1);
  EXPECT_EQ(tasks, 0);
  {
    std::lock_guard lock(pool.shared->mutex);
    ASSERT_EQ(pool.shared->queue.size(), 2u);
    EXPECT_EQ(pool.shared->queue.at(0).data, &first);
    EXPECT_EQ(pool.shared->queue.at(1).data, &second);
  }

  release = true;
  other.join();
  EXPECT_FALSE(third.wait());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ParPoolRun, RunsFromSeveralThreadsSeeOnlyTheirOwnFaults) {
  ThreadCount threads(std::size_t{8});
  constexpr int kCallers = 4;
  constexpr int kRounds = 50;
  std::atomic<int> wrong{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      for (int round = 0; round < kRounds; ++round) {
        const bool fault = (round + c) % 3 == 0;
        std::atomic<int> ran{0};
        auto job = [&] {
          ++ran;
          if (fault) throw TaskFault(c);
        };
        try {
          pp::run(3, job, [&] { ++ran; });
          if (fault && ran.load() > 1) ++wrong;  // a task ran and faulted, yet nothing came back
        } catch (const TaskFault& f) {
          if (!fault || f.id != c) ++wrong;
        }
      }
    });
  }
  for (auto& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The names of this process's threads.
std::multiset<std::string> thread_names() {
  std::multiset<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.insert(name);
  }
  return names;
}

std::size_t pool_threads() {
  std::size_t count = 0;
  for (const auto& name : thread_names()) count += name.starts_with("engrave-w") ? 1 : 0;
  return count;
}

// In a fresh process, so that no earlier test has made the pool yet. (A run
// itself takes the pool before it reads the thread count, so only the
// requests that decide earlier are checked here.)
TEST(ParPoolDeathTest, InlineRequestsNeverCreateThePoolAndTheFirstRealRunDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        {
          ThreadCount one(std::size_t{1});
          auto both = engraving::par_join([] { return 1; }, [] { return 2; });
          pp::Slot slot([] { return 3; });
          const int joined = slot.start().join();
          const pool_test::Document big{1 << 20};
          const std::vector<int> items(100, 1);
          const auto mapped = engraving::par_map(big, items, [](int x) { return x; });
          if (both.first != 1 || both.second != 2 || joined != 3 || mapped.size() != 100) std::_Exit(3);
        }
        {
          ThreadCount many(std::size_t{8});
          auto job = [] {};
          pp::run(0, job, [] {});
        }
        if (pool_threads() != 0) std::_Exit(1);
        ThreadCount many(std::size_t{8});
        auto job = [] {};
        pp::run(2, job, [] {});
        const std::size_t processors = engraving::available_processors().value_or(1);
        const auto names = thread_names();
        for (std::size_t i = 0; i + 1 < processors; ++i) {
          if (names.count("engrave-w" + std::to_string(i)) != 1) std::_Exit(2);
        }
        std::_Exit(pool_threads() == processors - 1 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
