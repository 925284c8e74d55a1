#include "engraving/drop.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/model/document/fixture.h"
#include "model/document.h"
#include "model/shared.h"
#include "pool_test_support.h"
#include "schema/contract.h"

namespace {

using pool_test::wait_until;

std::string thread_name() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// Where and in which order probes were freed.
struct Log {
  std::mutex lock;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::vector<std::string> names;
  std::atomic<int> freed{0};
};

// A value whose last reference reports its freeing to the log.
std::shared_ptr<int> probe(const std::shared_ptr<Log>& log, int tag) {
  return std::shared_ptr<int>(new int(tag), [log](int* p) {
    {
      std::lock_guard hold(log->lock);
      log->order.push_back(*p);
      log->threads.push_back(std::this_thread::get_id());
      log->names.push_back(thread_name());
    }
    delete p;
    log->freed.fetch_add(1);
  });
}

TEST(DropOff, FreesOnTheDropThreadInHandOverOrder) {
  auto log = std::make_shared<Log>();
  for (int tag = 0; tag < 5; ++tag) engraving::drop_off(probe(log, tag));
  engraving::drop_off(probe(log, 5), probe(log, 6));
  ASSERT_TRUE(wait_until([&] { return log->freed.load() == 7; }));
  std::lock_guard hold(log->lock);
  EXPECT_EQ(log->order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  for (std::size_t i = 0; i < log->threads.size(); ++i) {
    EXPECT_NE(log->threads[i], std::this_thread::get_id());
    EXPECT_EQ(log->threads[i], log->threads[0]);
    EXPECT_EQ(log->names[i], "engrave-drop");
  }
}

TEST(DropOff, KeepsAValueAliveUntilTheDropThreadFreesIt) {
  auto log = std::make_shared<Log>();
  auto value = probe(log, 1);
  std::weak_ptr<int> watch = value;
  engraving::drop_off(std::move(value));
  ASSERT_TRUE(wait_until([&] { return log->freed.load() == 1; }));
  EXPECT_TRUE(watch.expired());
}

// A value whose freeing hands another value over: the second is freed on the
// drop thread too, not lost and not freed inline.
struct HandsOverWhenFreed {
  std::shared_ptr<Log> log;
  std::shared_ptr<int> inner;
  HandsOverWhenFreed(std::shared_ptr<Log> l, std::shared_ptr<int> i) : log(std::move(l)), inner(std::move(i)) {}
  HandsOverWhenFreed(HandsOverWhenFreed&&) = default;
  ~HandsOverWhenFreed() {
    if (inner) engraving::drop_off(std::move(inner));
  }
};

TEST(DropOff, AValueHandedOverWhileFreeingIsServedToo) {
  auto log = std::make_shared<Log>();
  engraving::drop_off(HandsOverWhenFreed(log, probe(log, 9)));
  ASSERT_TRUE(wait_until([&] { return log->freed.load() == 1; }));
  std::lock_guard hold(log->lock);
  EXPECT_EQ(log->names.at(0), "engrave-drop");
}

TEST(DropOff, TakesDocumentsTablesAndSchemaHandles) {
  auto log = std::make_shared<Log>();
  model::Document document = document_fixture::small_score();
  model::EventsTable events = document.events;
  schema::ContractSchema schema(json::Value(json::Object{}));
  engraving::drop_off(std::move(document), events, schema, probe(log, 1));
  ASSERT_TRUE(wait_until([&] { return log->freed.load() == 1; }));
}

TEST(DropOff, AFloodFromManyThreadsIsFreedCompletely) {
  constexpr int kThreads = 8;
  constexpr int kEach = 20000;
  auto log = std::make_shared<Log>();
  std::atomic<int> freed{0};
  struct Counted {
    std::atomic<int>* freed;
    explicit Counted(std::atomic<int>* f) : freed(f) {}
    Counted(Counted&& o) noexcept : freed(std::exchange(o.freed, nullptr)) {}
    ~Counted() {
      if (freed) freed->fetch_add(1, std::memory_order_relaxed);
    }
  };
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) engraving::drop_off(Counted(&freed));
    });
  }
  for (std::thread& t : senders) t.join();
  ASSERT_TRUE(wait_until([&] { return freed.load() == kThreads * kEach; }));
}

// Says so on stderr when freed, after a pause that an exit not waiting for
// the drop thread would cut short.
struct SaysWhenFreed {
  bool armed = true;
  SaysWhenFreed() = default;
  SaysWhenFreed(SaysWhenFreed&& o) noexcept : armed(std::exchange(o.armed, false)) {}
  ~SaysWhenFreed() {
    if (!armed) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::fprintf(stderr, "freed on %s before exit\n", thread_name().c_str());
  }
};

TEST(DropOffDeathTest, WhatIsQueuedAtExitIsFreedBeforeTheProcessEnds) {
  // A fresh process, so that its drop thread is its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engraving::drop_off(SaysWhenFreed{}, SaysWhenFreed{});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "freed on engrave-drop before exit\nfreed on engrave-drop before exit");
}

TEST(DropOff, AnEmptyHandOverIsNothing) {
  engraving::drop_off(std::vector<engraving::Dropped>{});
  engraving::Dropped none;
  EXPECT_TRUE(none.empty());
}

}  // namespace
