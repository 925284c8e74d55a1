#pragma once
// A value made on first read and never replaced. The first reader runs the
// initialiser while later readers wait for it; once the value is there it is
// read without a lock. An initialiser that throws leaves the cell empty, the
// exception reaches the reader that ran it, and the next reader runs the
// initialiser again.
//
// std::call_once is not used: with some C libraries an exception out of the
// callable leaves the flag locked or poisoned, and the retry is the point.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace base {

template <class T>
class OnceCell {
 public:
  constexpr OnceCell() = default;
  OnceCell(const OnceCell&) = delete;
  OnceCell& operator=(const OnceCell&) = delete;

  // The value, made by `init()` when the cell is still empty. `init` returns
  // a T (or something T is constructed from); it is built in place.
  template <class Init>
  const T& get_or_init(Init&& init) const {
    if (ready_.load(std::memory_order_acquire)) return *value_;
    std::lock_guard lock(mutex_);
    if (!ready_.load(std::memory_order_relaxed)) {
      value_.emplace(Made<Init>{init});
      ready_.store(true, std::memory_order_release);
    }
    return *value_;
  }

  // The value when it has been made, else null; never runs an initialiser.
  const T* get() const noexcept { return ready_.load(std::memory_order_acquire) ? &*value_ : nullptr; }

 private:
  // Converts to T by calling the initialiser, so that emplace constructs the
  // value straight from its result, even for a T that cannot move.
  template <class Init>
  struct Made {
    Init& init;
    operator T() const { return std::invoke(init); }  // NOLINT(google-explicit-constructor)
  };

  mutable std::mutex mutex_;
  mutable std::atomic<bool> ready_{false};
  mutable std::optional<T> value_;
};

}  // namespace base
