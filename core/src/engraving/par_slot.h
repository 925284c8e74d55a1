#pragma once
// Deferred slots: one computation offered to the pool while the caller goes on.
// Whoever claims it first runs it, a worker that took the task or the caller
// when it asks for the result, so collecting never waits for a free worker.

#include <atomic>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engraving/engrave_threads.h"
#include "engraving/par_pool.h"
#include "engraving/pool_fault.h"

namespace engraving::par_pool {

template <class F, class R>
class SlotGuard;

// Lives on the starting caller's stack; its guard returns only once no worker
// can touch it any more.
template <class F, class R = std::invoke_result_t<F&&>>
class Slot {
  static_assert(!std::is_void_v<R>, "a slot hands out a result");

 public:
  explicit Slot(F computation) : computation_(std::move(computation)) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  // Offers the computation to the process-wide pool: queued only outside a
  // worker, with at least two engraving threads and a pool that has workers.
  SlotGuard<F, R> start() {
    if (in_worker() || engrave_threads() < 2) return SlotGuard<F, R>(*this, nullptr);
    return offer(global_pool());
  }

  // As `start`, on a given pool.
  SlotGuard<F, R> start_on(const Pool& pool) {
    if (in_worker() || engrave_threads() < 2) return SlotGuard<F, R>(*this, nullptr);
    return offer(pool);
  }

  // Claims and runs the computation here unless someone already claimed it.
  void execute() {
    if (claimed_.exchange(true, std::memory_order_acq_rel)) return;
    if (!computation_) throw PoolFault(FaultKind::slot_closure_missing, "slot closure present");
    F computation = std::move(*computation_);
    computation_.reset();
    output_.emplace(std::invoke(std::move(computation)));
  }

  // The task entry a worker calls.
  static void invoke(void* slot) { static_cast<Slot*>(slot)->execute(); }

 private:
  friend class SlotGuard<F, R>;

  SlotGuard<F, R> offer(const Pool& pool) {
    if (pool.workers == 0) return SlotGuard<F, R>(*this, nullptr);
    push_tasks(*pool.shared, Task{&Slot::invoke, this, &latch_}, 1);
    return SlotGuard<F, R>(*this, &pool);
  }

  std::optional<F> computation_;
  std::optional<R> output_;
  Latch latch_{1};
  std::atomic<bool> claimed_{false};
};

template <class F, class R>
class SlotGuard {
 public:
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

  // Unjoined: withdraws a queued task, waits for a worker that took it, and
  // drops whatever the computation left; the drop itself runs nothing.
  ~SlotGuard() {
    if (joined_) return;
    joined_ = true;
    if (pool_ == nullptr) return;
    withdraw();
    (void)slot_.latch_.wait();
  }

  // Makes sure the computation ran, once, and hands out its result; a fault of
  // the computation is raised here, on a worker's run only after that worker
  // has let go of the slot.
  R join() && {
    if (pool_ != nullptr) {
      if (!slot_.claimed_.load(std::memory_order_acquire)) {
        withdraw();
        slot_.execute();
      }
      std::exception_ptr fault = slot_.latch_.wait();
      joined_ = true;
      if (fault) std::rethrow_exception(fault);
    } else {
      joined_ = true;
      slot_.execute();
    }
    if (!slot_.output_) throw PoolFault(FaultKind::slot_output_missing, "slot output present");
    R output = std::move(*slot_.output_);
    slot_.output_.reset();
    return output;
  }

 private:
  friend class Slot<F, R>;
  SlotGuard(Slot<F, R>& slot, const Pool* pool) : slot_(slot), pool_(pool) {}

  void withdraw() {
    if (const std::size_t withdrawn = cancel_latch(*pool_->shared, slot_.latch_); withdrawn > 0) {
      slot_.latch_.complete(withdrawn);
    }
  }

  Slot<F, R>& slot_;
  const Pool* pool_;
  bool joined_ = false;
};

}  // namespace engraving::par_pool

namespace engraving {

// Runs `a` through a slot and `b` on the caller; results in argument order.
// Inline (a, then b) below two engraving threads or on a pool worker.
template <class A, class B>
auto par_join(A&& a, B&& b) -> std::pair<std::invoke_result_t<A&&>, std::invoke_result_t<B&&>> {
  using Ra = std::invoke_result_t<A&&>;
  using Rb = std::invoke_result_t<B&&>;
  if (engrave_threads() < 2 || par_pool::in_worker()) {
    Ra ra = std::invoke(std::forward<A>(a));
    Rb rb = std::invoke(std::forward<B>(b));
    return {std::move(ra), std::move(rb)};
  }
  par_pool::Slot<std::decay_t<A>, Ra> slot(std::forward<A>(a));
  auto guard = slot.start();
  Rb rb = std::invoke(std::forward<B>(b));
  Ra ra = std::move(guard).join();
  return {std::move(ra), std::move(rb)};
}

}  // namespace engraving
