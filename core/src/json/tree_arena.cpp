#include "json/tree_arena.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace json {

namespace {
// Small to start with: a value read inside a record takes an arena of its own.
constexpr std::size_t kMinBlock = 256;
// Below the heap's threshold for mapping fresh pages: a block comes from
// memory the heap already has, and goes back to it.
constexpr std::size_t kMaxBlock = 64 * 1024;
constexpr std::size_t kHeader = (sizeof(void*) * 2 + TreeArena::kAlign - 1) & ~(TreeArena::kAlign - 1);
}  // namespace

TreeArena* TreeArena::create() {
  auto* arena = new TreeArena();
  arena->next_block_ = kMinBlock;
  return arena;
}

void* TreeArena::allocate_slow(std::size_t bytes) {
  if (open_) return take(bytes);
  std::lock_guard<std::mutex> guard(lock_);
  return take(bytes);
}

TreeArena::Block* TreeArena::new_block(std::size_t size) {
  auto* block = static_cast<Block*>(std::malloc(size));
  if (!block) throw std::bad_alloc();
  block->size = size;
  return block;
}

void* TreeArena::take(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(end_ - next_)) {
    if (bytes + kHeader > kMaxBlock / 2 && blocks_) {
      // A large request gets a block of its own; the current one stays.
      Block* block = new_block(bytes + kHeader);
      block->next = blocks_->next;
      blocks_->next = block;
      return reinterpret_cast<char*>(block) + kHeader;
    }
    Block* block = new_block(std::max(next_block_, bytes + kHeader));
    block->next = blocks_;
    blocks_ = block;
    next_ = reinterpret_cast<char*>(block) + kHeader;
    end_ = reinterpret_cast<char*>(block) + block->size;
    next_block_ = std::min(next_block_ * 2, kMaxBlock);
  }
  void* p = next_;
  next_ += bytes;
  return p;
}

void TreeArena::destroy() {
  for (Block* b = blocks_; b != nullptr;) {
    Block* next = b->next;
    std::free(b);
    b = next;
  }
  delete this;
}

}  // namespace json
