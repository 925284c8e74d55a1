#pragma once
// The process-wide engraving worker pool: detached worker threads that serve
// one first-in, first-out task queue. A caller queues tasks that all run the
// same job, works along on its own thread, withdraws whatever no worker has
// started, and waits only for the tasks already running. Code on a worker
// never queues: nested requests run inline, so a run cannot wait on a busy pool.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "engraving/task_queue.h"

namespace engraving::par_pool {

// Counts the tasks of one run (or the single task of a slot) still unaccounted
// for; the call that accounts for the last one sets done and wakes the owner.
class Latch {
 public:
  explicit Latch(std::size_t remaining) : remaining_(remaining) {}
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;

  // Accounts for n tasks. Touches nothing of the latch after the wake-up, so
  // the owner may free it as soon as it sees done.
  void complete(std::size_t n);
  // Keeps the first fault of the run; later ones are dropped.
  void record_panic(std::exception_ptr fault);
  // Blocks until done and hands out the recorded fault (null when none).
  std::exception_ptr wait();

 private:
  std::atomic<std::size_t> remaining_;
  std::mutex mutex_;
  bool done_ = false;
  std::exception_ptr fault_;
  std::condition_variable done_changed_;
};

// What the workers share with the pool: the queue and its wake-up signal.
struct Shared {
  std::mutex mutex;
  TaskQueue queue;
  std::condition_variable work_available;
};

struct Pool {
  std::shared_ptr<Shared> shared;
  std::size_t workers = 0;  // threads actually started; fixed for life
};

// Starts `wanted` detached workers named "engrave-w<i>" over a fresh queue; a
// thread that fails to start is skipped and not counted.
Pool start_pool(std::size_t wanted);

// The process-wide pool, with one worker fewer than the processors; created on
// the first call, once, even under concurrent first calls.
const Pool& global_pool();

// True on pool workers, for the rest of their life.
bool in_worker();

// Removes every queued task of `latch`, keeping the order of the others.
std::size_t cancel_latch(Shared& shared, const Latch& latch);

// Queues `n` tasks of one job and wakes one worker for one task, all for more.
void push_tasks(Shared& shared, const Task& task, std::size_t n);

// (The guard and the task entry of `run` cannot live in a namespace of the
// same name as the function, hence the prefixed names.)

// Keeps a run's job and latch valid until no task can touch them: on the
// way out, normally or by a fault, it withdraws the unstarted tasks and waits
// for the started ones.
class RunScopeGuard {
 public:
  RunScopeGuard(Shared& shared, Latch& latch) : shared_(shared), latch_(latch) {}
  RunScopeGuard(const RunScopeGuard&) = delete;
  RunScopeGuard& operator=(const RunScopeGuard&) = delete;
  ~RunScopeGuard() {
    if (!drained_) drain_and_wait(true);
  }

  // Raises a task's fault again here unless `discard`: the caller's own fault,
  // already on its way, takes precedence over any fault of its tasks.
  void drain_and_wait(bool discard);

 private:
  Shared& shared_;
  Latch& latch_;
  bool drained_ = false;
};

// The task entry of a run: one instantiation per job type.
template <class Job>
void run_invoke(void* job) {
  (*static_cast<Job*>(job))();
}

// The tasks a run queues: the least of the pool's workers, `wanted`, and the
// engraving threads beside the caller.
std::size_t task_count(const Pool& pool, std::size_t wanted);

// The pool-bound half of a run, from the task count on; tests use it with
// pools of a known size.
template <class Job, class Work>
void run_on(const Pool& pool, std::size_t wanted, Job& job, Work&& work) {
  const std::size_t n = task_count(pool, wanted);
  if (n == 0) {
    std::forward<Work>(work)();
    return;
  }
  Latch latch(n);
  push_tasks(*pool.shared, Task{&run_invoke<Job>, &job, &latch}, n);
  RunScopeGuard guard(*pool.shared, latch);
  std::forward<Work>(work)();
  guard.drain_and_wait(false);
}

// Runs `work` once on the calling thread while up to `wanted` pool tasks run
// `job` (which must bear concurrent calls). Returns once none of them is queued
// or running; a task's fault is raised again here, after all have stopped.
template <class Job, class Work>
void run(std::size_t wanted, Job& job, Work&& work) {
  if (wanted == 0 || in_worker()) {
    std::forward<Work>(work)();
    return;
  }
  run_on(global_pool(), wanted, job, std::forward<Work>(work));
}

}  // namespace engraving::par_pool
