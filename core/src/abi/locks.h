#pragma once
// Locks that remember a fault: when an exception unwinds while one is held,
// the lock is marked poisoned, and a later taker that does not ignore the
// mark meets a fault of its own instead of state a fault left half-changed.

#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace abi {

// Thrown on taking a poisoned lock; the interface treats it as any fault.
struct PoisonedLock : std::runtime_error {
  PoisonedLock() : std::runtime_error("poisoned lock") {}
};

enum class OnPoison { Fault, Ignore };

template <class T>
class Guarded {
 public:
  Guarded() = default;
  template <class... A>
  explicit Guarded(std::in_place_t, A&&... a) : value_(std::forward<A>(a)...) {}

  class Access {
   public:
    Access(Access&&) = default;
    Access& operator=(Access&&) = delete;
    ~Access() {
      if (lock_.owns_lock() && std::uncaught_exceptions() > unwinding_) owner_->poisoned_.store(true);
    }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }
    std::unique_lock<std::mutex>& lock() { return lock_; }
    // A fault found after waiting on a condition variable with this lock.
    void check(OnPoison mode = OnPoison::Fault) const {
      if (mode == OnPoison::Fault && owner_->poisoned_.load()) throw PoisonedLock();
    }

   private:
    friend class Guarded;
    Access(Guarded* owner, OnPoison mode) : owner_(owner), lock_(owner->mutex_), unwinding_(std::uncaught_exceptions()) {
      check(mode);
    }
    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int unwinding_;
  };

  Access take(OnPoison mode = OnPoison::Fault) { return Access(this, mode); }
  bool poisoned() const { return poisoned_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  T value_{};
};

}  // namespace abi
