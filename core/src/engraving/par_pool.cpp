#include "engraving/par_pool.h"

#include <pthread.h>

#include <string>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "base/once_cell.h"
#include "engraving/engrave_threads.h"

namespace engraving::par_pool {

namespace {

thread_local bool IN_POOL = false;

void worker_loop(const std::shared_ptr<Shared>& shared) {
  IN_POOL = true;
  for (;;) {
    Task task;
    {
      std::unique_lock lock(shared->mutex);
      shared->work_available.wait(lock, [&] { return !shared->queue.empty(); });
      task = shared->queue.pop_front();
    }
    try {
      task.entry(task.data);
    } catch (...) {
      task.latch->record_panic(std::current_exception());
    }
    task.latch->complete(1);
  }
}

}  // namespace

void Latch::complete(std::size_t n) {
  if (remaining_.fetch_sub(n, std::memory_order_acq_rel) != n) return;
  std::lock_guard lock(mutex_);
  done_ = true;
  done_changed_.notify_all();
}

void Latch::record_panic(std::exception_ptr fault) {
  std::lock_guard lock(mutex_);
  if (!fault_) fault_ = std::move(fault);
}

std::exception_ptr Latch::wait() {
  std::unique_lock lock(mutex_);
  done_changed_.wait(lock, [&] { return done_; });
  return std::exchange(fault_, nullptr);
}

Pool start_pool(std::size_t wanted) {
  Pool pool{std::make_shared<Shared>(), 0};
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      std::thread worker(worker_loop, pool.shared);
      const std::string name = fmt::format("engrave-w{}", i);
      // Linux limits names to 15 bytes; a longer one is refused and the
      // thread keeps its inherited name.
      pthread_setname_np(worker.native_handle(), name.c_str());
      worker.detach();
      ++pool.workers;
    } catch (const std::system_error&) {
      // Out of threads: the pool is smaller by one.
    }
  }
  return pool;
}

namespace {
// The process's pool, started by its first user.
constinit base::OnceCell<Pool> POOL;
}  // namespace

const Pool& global_pool() {
  return POOL.get_or_init([] {
    const auto processors = available_processors();
    return start_pool(processors ? *processors - 1 : 0);
  });
}

bool in_worker() { return IN_POOL; }

std::size_t cancel_latch(Shared& shared, const Latch& latch) {
  std::lock_guard lock(shared.mutex);
  return shared.queue.remove_latch(&latch);
}

void push_tasks(Shared& shared, const Task& task, std::size_t n) {
  std::lock_guard lock(shared.mutex);
  for (std::size_t i = 0; i < n; ++i) shared.queue.push_back(task);
  if (n == 1) {
    shared.work_available.notify_one();
  } else {
    shared.work_available.notify_all();
  }
}

std::size_t task_count(const Pool& pool, std::size_t wanted) {
  const std::uint64_t threads = engrave_threads();
  const std::uint64_t beside_caller = threads == 0 ? 0 : threads - 1;
  return static_cast<std::size_t>(std::min<std::uint64_t>({pool.workers, wanted, beside_caller}));
}

void RunScopeGuard::drain_and_wait(bool discard) {
  drained_ = true;
  if (const std::size_t withdrawn = cancel_latch(shared_, latch_); withdrawn > 0) latch_.complete(withdrawn);
  std::exception_ptr fault = latch_.wait();
  if (fault && !discard) std::rethrow_exception(fault);
}

}  // namespace engraving::par_pool
