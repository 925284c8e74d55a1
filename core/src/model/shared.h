#pragma once
// A reference-counted, copy-on-write holder of one value, and the weak
// reference that watches its storage without keeping the value.
//
// The storage doubles as a change token: while a weak reference still refers
// to the storage a holder uses, the value is unchanged. Write access keeps
// that promise by moving the value to fresh storage whenever another holder or
// a weak reference could still see the old one. std::shared_ptr cannot tell
// "watched by a weak reference" apart at write time, hence the own block.
//
// Counts are atomic, so holders may be copied and released on any thread;
// write access needs exclusive use of the holder object, not of its storage.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace model {

template <class T>
class WeakRef;

namespace shared_detail {

// Counts above this are a fault no ordinary use reaches.
inline constexpr std::uint64_t kCountLimit = (std::uint64_t{1} << 63) - 1;

template <class T>
struct Block {
  std::atomic<std::uint64_t> strong{1};
  // Weak references, plus one held jointly by all strong references while the
  // strong count is above zero: the block is freed when this reaches zero.
  std::atomic<std::uint64_t> weak{1};
  alignas(T) unsigned char storage[sizeof(T)];

  template <class... A>
  explicit Block(A&&... args) {
    ::new (static_cast<void*>(storage)) T(std::forward<A>(args)...);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  T* value() { return std::launder(reinterpret_cast<T*>(storage)); }
  const T* value() const { return std::launder(reinterpret_cast<const T*>(storage)); }
};

// The acquire step after the last release. An acquire load of the count that
// the final decrement left stands in for an acquire fence: it synchronises
// with every earlier release decrement (they form one release sequence), and
// unlike a fence it is understood by ThreadSanitizer.
inline void acquire_after_last(const std::atomic<std::uint64_t>& count) {
  (void)count.load(std::memory_order_acquire);
}

inline void take(std::atomic<std::uint64_t>& count) {
  if (count.fetch_add(1, std::memory_order_relaxed) > kCountLimit) std::abort();
}

// Gives up one part of the block's weak count; the last part frees it.
template <class T>
void release_weak(Block<T>* b) {
  if (b->weak.fetch_sub(1, std::memory_order_release) == 1) {
    acquire_after_last(b->weak);
    delete b;
  }
}

// Gives up one strong reference; the last destroys the value and then gives
// up the strong references' joint part of the weak count.
template <class T>
void release_strong(Block<T>* b) {
  if (b->strong.fetch_sub(1, std::memory_order_release) == 1) {
    acquire_after_last(b->strong);
    b->value()->~T();
    release_weak(b);
  }
}

}  // namespace shared_detail

template <class T>
class Shared {
 public:
  using value_type = T;

  // A holder always points to storage; the default holds a default value.
  Shared()
    requires std::is_default_constructible_v<T>
      : b_(new Block()) {}
  Shared(T value) : b_(new Block(std::move(value))) {}  // NOLINT: a value converts to its holder

  Shared(const Shared& o) noexcept : b_(o.b_) { shared_detail::take(b_->strong); }
  // The moved-from holder may only be destroyed or assigned to.
  Shared(Shared&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  Shared& operator=(const Shared& o) noexcept {
    if (b_ != o.b_) {
      Shared copy(o);
      swap(copy);
    }
    return *this;
  }
  Shared& operator=(Shared&& o) noexcept {
    if (this != &o) {
      Shared taken(std::move(o));
      swap(taken);
    }
    return *this;
  }
  ~Shared() {
    if (b_) shared_detail::release_strong(b_);
  }

  void swap(Shared& o) noexcept { std::swap(b_, o.b_); }

  // Read access: no check and no copy.
  const T& operator*() const { return *b_->value(); }
  const T* operator->() const { return b_->value(); }
  const T& read() const { return *b_->value(); }

  // Write access: afterwards no other holder and no weak reference can see
  // this holder's storage, whether or not the caller changes anything.
  T& write() {
    std::uint64_t one = 1;
    if (b_->strong.compare_exchange_strong(one, 0, std::memory_order_acquire, std::memory_order_relaxed)) {
      if (b_->weak.load(std::memory_order_acquire) == 1) {
        // Sole user, unwatched: the storage, and so the identity, stays.
        b_->strong.store(1, std::memory_order_release);
        return *b_->value();
      }
      // Sole user but watched: move the value out; the old block keeps a
      // strong count of 0, so every weak reference to it stops being live.
      Block* moved = relocate_or_restore([&] { return new Block(std::move(*b_->value())); });
      b_->value()->~T();
      shared_detail::release_weak(b_);
      b_ = moved;
      return *b_->value();
    }
    // Others hold the storage: clone, then let go of ours.
    Block* cloned = new Block(*b_->value());
    shared_detail::release_strong(b_);
    b_ = cloned;
    return *b_->value();
  }

  // The value itself when this was the only holder of its storage (weak
  // references then stop being live); otherwise nothing, the holder kept.
  static std::optional<T> try_take(Shared&& h) {
    std::uint64_t one = 1;
    if (!h.b_->strong.compare_exchange_strong(one, 0, std::memory_order_acquire, std::memory_order_relaxed))
      return std::nullopt;
    std::optional<T> out = h.relocate_or_restore([&] { return std::optional<T>(std::move(*h.b_->value())); });
    h.b_->value()->~T();
    shared_detail::release_weak(std::exchange(h.b_, nullptr));
    return out;
  }

  // Whether the weak reference is live and refers to this holder's storage.
  bool is(const WeakRef<T>& w) const {
    return w.b_ == b_ && b_ != nullptr && b_->strong.load(std::memory_order_acquire) > 0;
  }

  WeakRef<T> weak() const { return WeakRef<T>(b_); }

  // Whether two holders use the same storage.
  friend bool same_storage(const Shared& a, const Shared& b) { return a.b_ == b.b_; }

  // Identical storage short-cuts the comparison of values.
  friend bool operator==(const Shared& a, const Shared& b) { return a.b_ == b.b_ || *a == *b; }

  // Diagnostics: holders of the storage, and weak references to it.
  std::uint64_t strong_count() const { return b_->strong.load(std::memory_order_acquire); }
  std::uint64_t weak_count() const { return b_->weak.load(std::memory_order_acquire) - 1; }

 private:
  using Block = shared_detail::Block<T>;
  friend class WeakRef<T>;

  // Runs a step that moves the value out of storage this holder has just
  // claimed (strong count set to 0); should it throw, the claim is undone so
  // the holder stays as it was.
  template <class F>
  auto relocate_or_restore(F&& step) {
    try {
      return step();
    } catch (...) {
      b_->strong.store(1, std::memory_order_release);
      throw;
    }
  }

  // Takes over a strong count the caller already added.
  struct Adopt {};
  Shared(Adopt, Block* b) noexcept : b_(b) {}

  Block* b_;
};

// Refers to a holder's storage without keeping its value. Because it keeps
// the block, no later holder can be given the same storage while it exists.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;  // bound to no storage; never live
  WeakRef(const WeakRef& o) noexcept : b_(o.b_) {
    if (b_) shared_detail::take(b_->weak);
  }
  WeakRef(WeakRef&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  WeakRef& operator=(WeakRef o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~WeakRef() {
    if (b_) shared_detail::release_weak(b_);
  }

  bool live() const { return b_ != nullptr && b_->strong.load(std::memory_order_acquire) > 0; }

  // A holder of the watched storage while it is live, else nothing. The
  // count only grows from above zero, so a value being moved away or
  // destroyed is never revived.
  std::optional<Shared<T>> lock() const {
    if (!b_) return std::nullopt;
    std::uint64_t n = b_->strong.load(std::memory_order_relaxed);
    while (n != 0)
      if (b_->strong.compare_exchange_weak(n, n + 1, std::memory_order_acquire, std::memory_order_relaxed))
        return Shared<T>(typename Shared<T>::Adopt{}, b_);
    return std::nullopt;
  }

 private:
  friend class Shared<T>;
  explicit WeakRef(shared_detail::Block<T>* b) : b_(b) { shared_detail::take(b_->weak); }

  shared_detail::Block<T>* b_ = nullptr;
};

}  // namespace model
