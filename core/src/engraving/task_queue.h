#pragma once
// The pool's task queue: a ring of plain three-word tasks. It grows only when
// more tasks are in flight than ever before, so steady queueing allocates
// nothing (a deque would allocate and free blocks as it slides).

#include <cstddef>
#include <vector>

namespace engraving::par_pool {

class Latch;

struct Task {
  void (*entry)(void* data) = nullptr;  // one entry per job type
  void* data = nullptr;                 // the job, on the caller's stack
  Latch* latch = nullptr;               // tells the tasks of one run or slot apart
};

class TaskQueue {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  void push_back(const Task& task);
  Task pop_front();  // the queue must not be empty
  // Drops every task of `latch`, the others keeping their order; returns how many.
  std::size_t remove_latch(const Latch* latch);
  // The task at position i from the front.
  const Task& at(std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }

 private:
  void grow();

  std::vector<Task> ring_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engraving::par_pool
