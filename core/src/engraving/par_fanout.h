#pragma once
// Fan-out operations over the worker pool: a map, an in-place pass and a map
// without a document. Each gives the outcome of a plain loop in item order,
// whatever the thread count: block i of the input always pairs with block i of
// the output, and the step of an item runs exactly once.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engraving/engrave_threads.h"
#include "engraving/par_block.h"
#include "engraving/par_pool.h"

namespace engraving {

// The bridge from a fan-out to the per-thread engraving state of the document
// model (the stack of measure clocks) and the style layer (the active spacing).
// The document type specialises it with:
//   static std::size_t event_count(const Document&);
//   using Clock = ...;  // an optional shared measure clock
//   static Clock shared_measure_clock(const Document&);   // the caller's innermost clock of this document
//   static auto adopt_measure_clock(const Document&, Clock);  // guard: pushes it, or builds one when none
//   using Spacing = ...;  // an optional copy of the active spacing values
//   static Spacing active_spacing();
//   static auto adopt_spacing(Spacing);                   // guard: installs, restores on drop
template <class Document>
struct JobContextTraits;

template <class Document>
concept FanoutDocument = requires(const Document& document) {
  { JobContextTraits<Document>::event_count(document) } -> std::convertible_to<std::size_t>;
  JobContextTraits<Document>::adopt_measure_clock(document, JobContextTraits<Document>::shared_measure_clock(document));
  JobContextTraits<Document>::adopt_spacing(JobContextTraits<Document>::active_spacing());
};

// What the caller hands its tasks so that they read the same measure clock and
// spacing tokens as the caller does. Taken on the caller before anything is
// queued; read-only afterwards.
template <FanoutDocument Document>
struct JobContext {
  using Traits = JobContextTraits<Document>;

  const Document& document;
  typename Traits::Clock clock;
  typename Traits::Spacing spacing;

  static JobContext capture(const Document& document) {
    return JobContext{document, Traits::shared_measure_clock(document), Traits::active_spacing()};
  }

  // Installs the context on this thread for one call of `body`; the spacing
  // goes back first and the clock is popped after, also when `body` faults.
  template <class Body>
  void run(Body& body) const {
    [[maybe_unused]] auto clock_scope = Traits::adopt_measure_clock(document, clock);
    [[maybe_unused]] auto spacing_scope = Traits::adopt_spacing(spacing);
    body();
  }
};

// The participants of a fan-out over a document: at most one per started 256
// events of the whole document, so small documents always run serially.
template <FanoutDocument Document>
std::size_t par_workers(const Document& document, std::size_t items) {
  const std::size_t events = JobContextTraits<Document>::event_count(document);
  const std::size_t per_events = events / 256 + (events % 256 != 0 ? 1 : 0);
  const std::uint64_t threads = engrave_threads();
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::min<std::uint64_t>({items, threads, per_events})));
}

namespace fanout_detail {

// Hands out consecutive blocks of items; its lock is held only to advance.
class BlockCursor {
 public:
  BlockCursor(std::size_t items, std::size_t block) : items_(items), block_(block) {}

  // Runs each(begin, end) over blocks taken one at a time until none is left.
  template <class Each>
  void drain(Each&& each) {
    for (;;) {
      std::size_t begin = 0;
      {
        std::lock_guard lock(mutex_);
        if (next_ >= items_) return;
        begin = next_;
        next_ += std::min(block_, items_ - next_);
      }
      each(begin, std::min(begin + block_, items_));
    }
  }

 private:
  std::mutex mutex_;
  std::size_t items_;
  std::size_t block_;
  std::size_t next_ = 0;
};

// Places for n results, written once each from any thread. A vector<bool>
// shares bytes between places, and some results cannot be made empty, so
// those go through optional places.
template <class R>
class ResultPlaces {
  static constexpr bool direct = std::is_default_constructible_v<R> && !std::is_same_v<R, bool>;
  using Place = std::conditional_t<direct, R, std::optional<R>>;

 public:
  explicit ResultPlaces(std::size_t n) : places_(n) {}

  template <class Value>
  void put(std::size_t i, Value&& value) {
    if constexpr (direct) {
      places_[i] = std::forward<Value>(value);
    } else {
      places_[i].emplace(std::forward<Value>(value));
    }
  }

  std::vector<R> take() && {
    if constexpr (direct) {
      return std::move(places_);
    } else {
      std::vector<R> results;
      results.reserve(places_.size());
      for (auto& place : places_) results.push_back(std::move(*place));
      return results;
    }
  }

 private:
  std::vector<Place> places_;
};

template <class Items, class Step>
using MapResult = std::remove_cvref_t<std::invoke_result_t<Step&, std::ranges::range_reference_t<const Items>>>;

template <class Items, class Step>
auto map_serial(const Items& items, Step& step) {
  std::vector<MapResult<Items, Step>> results;
  results.reserve(std::ranges::size(items));
  for (const auto& item : items) results.push_back(std::invoke(step, item));
  return results;
}

// The parallel map shared by the map, the map without a document and the
// clone; `make_job` wraps the pull loop into what a pool task runs.
template <class Items, class Step, class MakeJob>
auto map_parallel(const Items& items, std::size_t workers, Step& step, MakeJob&& make_job) {
  const std::size_t n = std::ranges::size(items);
  const auto first = std::ranges::begin(items);
  ResultPlaces<MapResult<Items, Step>> results(n);
  BlockCursor cursor(n, par_block(n, workers));
  auto pull = [&] {
    cursor.drain([&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) results.put(i, std::invoke(step, first[i]));
    });
  };
  auto job = make_job(pull);
  par_pool::run(workers - 1, job, pull);
  return std::move(results).take();
}

template <class Document, class Pull>
auto context_job(const JobContext<Document>& context, Pull& pull) {
  return [&context, &pull] { context.run(pull); };
}

}  // namespace fanout_detail

// Results in item order, step(item k) for every k; the step may run on several
// threads at once and reads shared state only. A step's fault reaches the
// caller after every participant has stopped; partial results are dropped.
template <FanoutDocument Document, std::ranges::random_access_range Items, class Step>
  requires std::ranges::sized_range<const Items>
auto par_map(const Document& document, const Items& items, Step&& step) {
  const std::size_t workers = par_workers(document, std::ranges::size(items));
  if (workers < 2 || par_pool::in_worker()) return fanout_detail::map_serial(items, step);
  const auto context = JobContext<Document>::capture(document);
  return fanout_detail::map_parallel(items, workers, step,
                                     [&](auto& pull) { return fanout_detail::context_job(context, pull); });
}

// Calls step(k, item k) once for every k, with exclusive access to item k.
// Items must be real objects: proxies such as vector<bool>'s would share
// bytes between items handed to different threads.
template <FanoutDocument Document, std::ranges::random_access_range Items, class Step>
  requires std::ranges::sized_range<Items> && std::is_lvalue_reference_v<std::ranges::range_reference_t<Items>>
void par_each_mut(const Document& document, Items&& items, Step&& step) {
  const std::size_t n = std::ranges::size(items);
  const auto first = std::ranges::begin(items);
  const std::size_t workers = par_workers(document, n);
  if (workers < 2 || par_pool::in_worker()) {
    for (std::size_t k = 0; k < n; ++k) std::invoke(step, k, first[k]);
    return;
  }
  const auto context = JobContext<Document>::capture(document);
  fanout_detail::BlockCursor cursor(n, par_block(n, workers));
  auto pull = [&] {
    cursor.drain([&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) std::invoke(step, k, first[k]);
    });
  };
  auto job = fanout_detail::context_job(context, pull);
  par_pool::run(workers - 1, job, pull);
}

// A map for callers without a document: no event term, and no per-thread
// engraving state carried into the tasks.
template <std::ranges::random_access_range Items, class Step>
  requires std::ranges::sized_range<const Items>
auto par_slice_map(const Items& items, Step&& step) {
  const std::size_t n = std::ranges::size(items);
  const std::size_t workers =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::min<std::uint64_t>(n, engrave_threads())));
  if (workers < 2 || par_pool::in_worker()) return fanout_detail::map_serial(items, step);
  return fanout_detail::map_parallel(items, workers, step, [](auto& pull) { return [&pull] { pull(); }; });
}

}  // namespace engraving
