#pragma once
// The engrave-drop thread: values whose freeing is expensive (a whole
// document, a schema, a large table) are handed over to one background
// thread that frees them, so that the thread dropping them pays only for a
// queue push. The thread starts with the first hand-over of the process;
// items are freed in the order they were handed over.
//
// At process exit the thread frees what is still queued and is joined before
// the statics made earlier are destroyed, so nothing is freed after the
// statics its destructor may need are gone and leak checks see no leftovers.
// A hand-over after that point, or when the thread could not be started,
// frees the values at once on the calling thread.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engraving {

// One handed-over value of any type, owned and type-erased; destroying the
// holder destroys the value.
class Dropped {
 public:
  Dropped() = default;
  template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Dropped> && std::is_constructible_v<std::decay_t<T>, T &&>)
  Dropped(T&& value)  // NOLINT(google-explicit-constructor): handing over reads best without a wrapper call
      : box_(std::make_unique<Box<std::decay_t<T>>>(std::forward<T>(value))) {}

  Dropped(Dropped&&) noexcept = default;
  Dropped& operator=(Dropped&&) noexcept = default;
  Dropped(const Dropped&) = delete;
  Dropped& operator=(const Dropped&) = delete;
  ~Dropped() = default;

  bool empty() const { return box_ == nullptr; }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Box final : Holder {
    template <class U>
    explicit Box(U&& v) : value(std::forward<U>(v)) {}
    T value;
  };
  std::unique_ptr<Holder> box_;
};

// Hands the values over to the drop thread; never waits for them to be freed.
void drop_off(std::vector<Dropped> values);

// Hands each value over as one batch: drop_off(std::move(document), schema).
template <class... T>
  requires(sizeof...(T) > 0 && (!std::is_same_v<std::remove_cvref_t<T>, std::vector<Dropped>> && ...))
void drop_off(T&&... values) {
  std::vector<Dropped> batch;
  batch.reserve(sizeof...(T));
  (batch.emplace_back(std::forward<T>(values)), ...);
  drop_off(std::move(batch));
}

}  // namespace engraving
