#pragma once
// Memory for the arrays and objects of one parsed value tree. A parse takes
// it from a few large blocks in order, with no per-container heap call, and
// every container of the tree holds a counted reference: the blocks go all
// at once when the last container that came from them is gone, wherever in
// the program that is. Memory a container gives up meanwhile (it grew, or
// was assigned) stays with the blocks. Containers built in code use the
// ordinary heap.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace json {

class TreeArena {
 public:
  // Blocks double in size from a small first one, up to a limit.
  static TreeArena* create();

  // While the parse runs only its thread sees the arena, and references are
  // counted without atomics; close() hands the count over.
  void hold() {
    if (open_) ++parse_refs_;
    else refs_.fetch_add(1, std::memory_order_relaxed);
  }
  void drop() {
    if (open_) --parse_refs_;
    else if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }

  // The parse is over: later requests (a container of the tree that grows)
  // may come from any thread, so they are taken under a lock.
  void close() {
    open_ = false;
    refs_.fetch_add(parse_refs_, std::memory_order_relaxed);
    parse_refs_ = 0;
  }

  [[gnu::always_inline]] void* allocate(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (open_ && bytes <= static_cast<std::size_t>(end_ - next_)) {
      void* p = next_;
      next_ += bytes;
      return p;
    }
    return allocate_slow(bytes);
  }

  static constexpr std::size_t kAlign = alignof(std::max_align_t);

 private:
  struct Block {
    Block* next;
    std::size_t size;
  };

  TreeArena() = default;
  void* allocate_slow(std::size_t bytes);
  void* take(std::size_t bytes);  // from the current block or a new one
  static Block* new_block(std::size_t size);
  void destroy();

  char* next_ = nullptr;
  char* end_ = nullptr;
  Block* blocks_ = nullptr;
  std::size_t next_block_ = 0;
  bool open_ = true;
  std::size_t parse_refs_ = 0;
  std::atomic<std::size_t> refs_{1};  // the parse's own reference
  std::mutex lock_;                   // for requests after close()
};

// The allocator of json::Array and json::Object: from an arena when it has
// one, otherwise from the heap. Copies share the arena; a copy made for a
// copied container is a heap allocator, so copies of a tree are independent.
template <class T>
class TreeAlloc {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using propagate_on_container_copy_assignment = std::false_type;
  using is_always_equal = std::false_type;

  TreeAlloc() noexcept = default;
  explicit TreeAlloc(TreeArena* arena) noexcept : arena_(arena) {
    if (arena_) arena_->hold();
  }
  TreeAlloc(const TreeAlloc& o) noexcept : TreeAlloc(o.arena_) {}
  template <class U>
  TreeAlloc(const TreeAlloc<U>& o) noexcept : TreeAlloc(o.arena()) {}
  // A moved-from container is empty; it may use the heap from then on.
  TreeAlloc(TreeAlloc&& o) noexcept : arena_(o.arena_) { o.arena_ = nullptr; }
  TreeAlloc& operator=(TreeAlloc o) noexcept {
    std::swap(arena_, o.arena_);
    return *this;
  }
  ~TreeAlloc() {
    if (arena_) arena_->drop();
  }

  TreeAlloc select_on_container_copy_construction() const { return TreeAlloc(); }

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= TreeArena::kAlign);
    if (arena_) return static_cast<T*>(arena_->allocate(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  // Arena memory goes back with its blocks.
  void deallocate(T* p, std::size_t n) noexcept {
    if (!arena_) std::allocator<T>().deallocate(p, n);
  }

  TreeArena* arena() const noexcept { return arena_; }
  template <class U>
  bool operator==(const TreeAlloc<U>& o) const noexcept {
    return arena_ == o.arena();
  }

 private:
  TreeArena* arena_ = nullptr;
};

}  // namespace json
