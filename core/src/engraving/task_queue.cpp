#include "engraving/task_queue.h"

#include <utility>

namespace engraving::par_pool {

void TaskQueue::grow() {
  std::vector<Task> bigger(ring_.empty() ? 64 : ring_.size() * 2);
  for (std::size_t i = 0; i < size_; ++i) bigger[i] = at(i);
  ring_ = std::move(bigger);
  head_ = 0;
}

void TaskQueue::push_back(const Task& task) {
  if (size_ == ring_.size()) grow();
  ring_[(head_ + size_) % ring_.size()] = task;
  ++size_;
}

Task TaskQueue::pop_front() {
  Task task = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  --size_;
  return task;
}

std::size_t TaskQueue::remove_latch(const Latch* latch) {
  // Compacts in place from the front: each kept task moves to the next free
  // position, so kept tasks stay in order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    const Task task = at(i);
    if (task.latch == latch) continue;
    ring_[(head_ + kept) % ring_.size()] = task;
    ++kept;
  }
  const std::size_t removed = size_ - kept;
  size_ = kept;
  return removed;
}

}  // namespace engraving::par_pool
