#pragma once
// Shared by the worker pool tests: the thread-count switch for one scope, a
// bounded wait, and a document whose per-thread state the tests can see.

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engraving/engrave_threads.h"
#include "engraving/par_fanout.h"

namespace pool_test {

// Sets the thread-count switch (or unsets it) and puts the old value back.
class ThreadCount {
 public:
  explicit ThreadCount(std::optional<std::string> value) {
    if (const char* old = std::getenv(engraving::kEngraveThreadsVar)) saved_ = old;
    set(value);
  }
  explicit ThreadCount(std::size_t threads) : ThreadCount(std::to_string(threads)) {}
  ~ThreadCount() { set(saved_); }
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;

 private:
  static void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(engraving::kEngraveThreadsVar, value->c_str(), 1);
    } else {
      ::unsetenv(engraving::kEngraveThreadsVar);
    }
  }
  std::optional<std::string> saved_;
};

// Waits for `done` up to a generous bound, so that a broken pool fails the
// test instead of hanging it. Nothing is asserted about how long it took.
template <class Pred>
bool wait_until(Pred done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::yield();
  }
  return true;
}

// A document that only knows its size; its measure clocks and active spacing
// are per-thread stacks like the real ones, so tests can see what a task saw.
struct Document {
  std::size_t events = 0;
};

struct Clock {
  const Document* document;
};

using ClockRef = std::shared_ptr<const Clock>;
using Spacing = std::optional<std::vector<int>>;

inline thread_local std::vector<ClockRef> CLOCKS;
inline thread_local Spacing SPACING;

// What one step saw of its thread.
struct Seen {
  std::thread::id thread;
  bool on_worker = false;
  std::size_t clocks = 0;
  const Clock* top_clock = nullptr;  // compare only; a task's own clock is gone after it
  const Document* top_document = nullptr;
  Spacing spacing;
};

Seen seen_here();

// Installs a clock for `document` on the calling thread for a scope.
class ClockScope {
 public:
  explicit ClockScope(ClockRef clock) { CLOCKS.push_back(std::move(clock)); }
  ~ClockScope() {
    if (!CLOCKS.empty()) CLOCKS.pop_back();
  }
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;
};

class SpacingScope {
 public:
  explicit SpacingScope(Spacing spacing) : previous_(std::exchange(SPACING, std::move(spacing))) {}
  ~SpacingScope() { SPACING = std::move(previous_); }
  SpacingScope(const SpacingScope&) = delete;
  SpacingScope& operator=(const SpacingScope&) = delete;

 private:
  Spacing previous_;
};

}  // namespace pool_test

template <>
struct engraving::JobContextTraits<pool_test::Document> {
  using Clock = pool_test::ClockRef;
  using Spacing = pool_test::Spacing;

  static std::size_t event_count(const pool_test::Document& document) { return document.events; }

  static Clock shared_measure_clock(const pool_test::Document& document) {
    for (auto it = pool_test::CLOCKS.rbegin(); it != pool_test::CLOCKS.rend(); ++it) {
      if ((*it)->document == &document) return *it;
    }
    return nullptr;
  }

  static pool_test::ClockScope adopt_measure_clock(const pool_test::Document& document, Clock clock) {
    return pool_test::ClockScope(clock ? std::move(clock) : std::make_shared<const pool_test::Clock>(&document));
  }

  static Spacing active_spacing() { return pool_test::SPACING; }
  static pool_test::SpacingScope adopt_spacing(Spacing spacing) { return pool_test::SpacingScope(std::move(spacing)); }
};
