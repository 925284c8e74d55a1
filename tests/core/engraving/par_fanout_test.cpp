#include "engraving/par_fanout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engraving/par_clone.h"
#include "pool_test_support.h"

namespace {

namespace pp = engraving::par_pool;
using pool_test::Document;
using pool_test::Seen;
using pool_test::ThreadCount;
using pool_test::wait_until;

struct StepFault : std::runtime_error {
  explicit StepFault(std::size_t item) : std::runtime_error("step fault at " + std::to_string(item)), item(item) {}
  std::size_t item;
};

const Document kLarge{1 << 20};  // enough events for every thread count here

// A record that notes the thread that copied it.
struct CopyProbe {
  CopyProbe() = default;
  CopyProbe(const CopyProbe& other) : value(other.value), copied_on(std::this_thread::get_id()) {}
  CopyProbe& operator=(const CopyProbe&) = default;
  int value = 0;
  std::thread::id copied_on;
};

// Uneven, order-sensitive work: a result that depends on the item alone.
std::uint64_t mix(std::uint64_t x) {
  for (int i = 0; i < static_cast<int>(x % 13); ++i) x = x * 6364136223846793005ULL + 1442695040888963407ULL;
  return x ^ (x >> 29);
}

std::vector<std::uint64_t> numbers(std::size_t n) {
  std::vector<std::uint64_t> items(n);
  std::iota(items.begin(), items.end(), 1);
  return items;
}

TEST(ParFanout, ResultsAreThoseOfAPlainLoopForEveryThreadCount) {
  for (const std::size_t n : {0u, 1u, 7u, 10u, 1000u, 4099u}) {
    const auto items = numbers(n);
    std::vector<std::uint64_t> serial;
    for (auto x : items) serial.push_back(mix(x));
    for (const std::size_t threads : {1u, 2u, 8u, 64u}) {
      ThreadCount count(threads);
      EXPECT_EQ(engraving::par_map(kLarge, items, mix), serial) << n << " items, " << threads << " threads";
      EXPECT_EQ(engraving::par_slice_map(items, mix), serial) << n << " items, " << threads << " threads";

      auto in_place = items;
      std::vector<std::atomic<int>> visits(n);
      engraving::par_each_mut(kLarge, in_place, [&](std::size_t k, std::uint64_t& x) {
        ++visits[k];
        x = mix(x) + k;
      });
      for (std::size_t k = 0; k < n; ++k) {
        ASSERT_EQ(visits[k].load(), 1) << "index " << k << ", " << threads << " threads";
        ASSERT_EQ(in_place[k], serial[k] + k) << "index " << k << ", " << threads << " threads";
      }

      const std::vector<std::string> records = [&] {
        std::vector<std::string> out;
        for (auto x : items) out.push_back(std::to_string(x) + std::string(x % 40, 'r'));
        return out;
      }();
      EXPECT_EQ(engraving::par_clone(kLarge, records), records) << n << " items, " << threads << " threads";
    }
  }
}

TEST(ParFanout, ResultsThatAreBoolsOrHaveNoDefaultKeepTheirPlaces) {
  struct NoDefault {
    explicit NoDefault(std::uint64_t v) : v(v) {}
    std::uint64_t v;
  };
  ThreadCount count(std::size_t{8});
  const auto items = numbers(3000);
  const auto odd = engraving::par_map(kLarge, items, [](std::uint64_t x) { return x % 2 == 1; });
  const auto wrapped = engraving::par_slice_map(items, [](std::uint64_t x) { return NoDefault(x * 3); });
  ASSERT_EQ(odd.size(), items.size());
  ASSERT_EQ(wrapped.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_EQ(odd[i], items[i] % 2 == 1) << i;
    ASSERT_EQ(wrapped[i].v, items[i] * 3) << i;
  }
}

TEST(ParFanout, SmallDocumentsAndSingleItemsStayOnTheCaller) {
  ThreadCount count(std::size_t{8});
  const auto caller = std::this_thread::get_id();
  auto where = [](std::uint64_t) { return std::this_thread::get_id(); };
  struct Case {
    const char* what;
    std::size_t events, items;
  } cases[] = {{"256 events", 256, 1000}, {"one item", 1 << 20, 1}, {"no items", 1 << 20, 0}};
  for (const auto& c : cases) {
    const Document document{c.events};
    const auto items = numbers(c.items);
    for (const auto& id : engraving::par_map(document, items, where)) EXPECT_EQ(id, caller) << c.what;
    std::vector<std::uint64_t> copy = items;
    engraving::par_each_mut(document, copy, [&](std::size_t, std::uint64_t&) {
      EXPECT_EQ(std::this_thread::get_id(), caller) << c.what;
    });
    EXPECT_EQ(engraving::par_clone(document, items), items) << c.what;
    const std::vector<CopyProbe> probes(c.items);
    for (const auto& copy : engraving::par_clone(document, probes)) EXPECT_EQ(copy.copied_on, caller) << c.what;
  }
  ThreadCount one(std::size_t{1});
  for (const auto& id : engraving::par_slice_map(numbers(1000), where)) EXPECT_EQ(id, caller);
}

// Steps that hold on until a second thread joins in, so that pool tasks are
// sure to take part.
template <class F>
auto with_company(std::atomic<int>& entered, F f) {
  return [&entered, f](auto&&... args) {
    ++entered;
    wait_until([&] { return entered.load() >= 2; });
    return f(args...);
  };
}

// Looks at the workers through a map that carries nothing: after any task,
// faulted or not, a worker has no clock and no spacing of its own.
void expect_workers_clean() {
  ThreadCount count(std::size_t{8});
  std::atomic<int> entered{0};
  const auto seen = engraving::par_slice_map(numbers(64), with_company(entered, [](std::uint64_t) {
                                               return pool_test::seen_here();
                                             }));
  for (const Seen& s : seen) {
    if (!s.on_worker) continue;
    EXPECT_EQ(s.clocks, 0u);
    EXPECT_FALSE(s.spacing.has_value());
  }
}

TEST(ParFanout, TasksSeeTheCallersClockAndSpacingAndGiveTheWorkerItsStateBack) {
  ThreadCount count(std::size_t{4});
  const auto items = numbers(64);
  const pool_test::Spacing spacing = std::vector<int>{3, 1, 4};
  auto clock = std::make_shared<const pool_test::Clock>(&kLarge);
  const Document other{1 << 20};
  auto other_clock = std::make_shared<const pool_test::Clock>(&other);
  pool_test::ClockScope mine(clock);
  pool_test::ClockScope outer(other_clock);  // innermost, but of another document
  pool_test::SpacingScope active(spacing);

  std::atomic<int> entered{0};
  const auto seen = engraving::par_map(kLarge, items, with_company(entered, [](std::uint64_t) {
                                         return pool_test::seen_here();
                                       }));
  std::size_t on_workers = 0;
  for (const Seen& s : seen) {
    EXPECT_EQ(s.spacing, spacing);
    if (s.on_worker) {
      ++on_workers;
      EXPECT_EQ(s.clocks, 1u) << "a task pushes exactly one clock";
      EXPECT_EQ(s.top_clock, clock.get()) << "a task takes the clock of its document";
    } else {
      EXPECT_EQ(s.top_clock, other_clock.get());
    }
  }
  EXPECT_GT(on_workers, 0u);

  expect_workers_clean();
}

TEST(ParFanout, WithoutACallerClockEachTaskBuildsOneForTheDocument) {
  ThreadCount count(std::size_t{4});
  std::atomic<int> entered{0};
  std::vector<std::uint64_t> items = numbers(64);
  std::vector<Seen> seen(items.size());
  engraving::par_each_mut(kLarge, items, with_company(entered, [&](std::size_t k, std::uint64_t&) {
                            seen[k] = pool_test::seen_here();
                            return 0;
                          }));
  std::size_t on_workers = 0;
  for (const Seen& s : seen) {
    if (!s.on_worker) {
      EXPECT_EQ(s.clocks, 0u);
      continue;
    }
    ++on_workers;
    ASSERT_EQ(s.clocks, 1u);
    EXPECT_EQ(s.top_document, &kLarge);
  }
  EXPECT_GT(on_workers, 0u);
}

TEST(ParFanout, AStepFaultReachesTheCallerAndTheWorkersAreLeftClean) {
  const auto items = numbers(500);
  for (const std::size_t threads : {1u, 2u, 8u}) {
    ThreadCount count(threads);
    for (const std::size_t bad : {0u, 250u, 499u}) {
      pool_test::SpacingScope active(std::vector<int>{9});
      try {
        engraving::par_map(kLarge, items, [&](std::uint64_t x) {
          if (x - 1 == bad) throw StepFault(bad);
          return x;
        });
        FAIL() << "no fault, item " << bad << ", " << threads << " threads";
      } catch (const StepFault& fault) {
        EXPECT_EQ(fault.item, bad);
      }
      std::vector<std::uint64_t> copy = items;
      EXPECT_THROW(engraving::par_each_mut(kLarge, copy,
                                           [&](std::size_t k, std::uint64_t&) {
                                             if (k == bad) throw StepFault(k);
                                           }),
                   StepFault);
      EXPECT_THROW(engraving::par_slice_map(items,
                                            [&](std::uint64_t x) {
                                              if (x - 1 == bad) throw StepFault(bad);
                                              return x;
                                            }),
                   StepFault);
    }
  }
  expect_workers_clean();
}

TEST(ParFanout, AFanOutInsideAStepOnAWorkerRunsSeriallyAndReturns) {
  ThreadCount count(std::size_t{8});
  const auto items = numbers(64);
  const auto inner = numbers(300);
  std::uint64_t inner_sum = 0;
  for (auto x : inner) inner_sum += mix(x);
  std::atomic<int> entered{0};
  const auto sums = engraving::par_map(kLarge, items, with_company(entered, [&](std::uint64_t x) {
                                         const auto here = std::this_thread::get_id();
                                         const bool on_worker = pp::in_worker();
                                         const std::vector<CopyProbe> probes(300);
                                         for (const auto& copy : engraving::par_clone(kLarge, probes)) {
                                           if (on_worker && copy.copied_on != here) throw StepFault(x);
                                         }
                                         const auto parts = engraving::par_map(kLarge, inner, [&](std::uint64_t y) {
                                           // On a worker the inner map never leaves it.
                                           if (on_worker && std::this_thread::get_id() != here) throw StepFault(y);
                                           return mix(y);
                                         });
                                         return std::accumulate(parts.begin(), parts.end(), x);
                                       }));
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(sums[i], items[i] + inner_sum);
}

TEST(ParFanout, ConcurrentCallersStress) {
  constexpr int kCallers = 6;
  std::atomic<int> wrong{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      const auto items = numbers(700 + 37 * c);
      std::vector<std::uint64_t> serial;
      for (auto x : items) serial.push_back(mix(x));
      for (int round = 0; round < 30; ++round) {
        if (engraving::par_map(kLarge, items, mix) != serial) ++wrong;
        if (engraving::par_slice_map(items, mix) != serial) ++wrong;
        if (engraving::par_clone(kLarge, items) != items) ++wrong;
        auto copy = items;
        engraving::par_each_mut(kLarge, copy, [](std::size_t, std::uint64_t& x) { x = mix(x); });
        if (copy != serial) ++wrong;
        try {
          engraving::par_map(kLarge, items, [&](std::uint64_t x) {
            if (x == static_cast<std::uint64_t>(round * 20 + 1)) throw StepFault(x);
            return x;
          });
          ++wrong;
        } catch (const StepFault& fault) {
          if (fault.item != static_cast<std::size_t>(round * 20 + 1)) ++wrong;
        }
      }
    });
  }
  for (auto& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
