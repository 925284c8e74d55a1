#pragma once
// The calling thread's owed-deflation list. While a deferral scope is open,
// encoding makes new chunks lazy and lists them here (weakly) instead of
// compressing them on the command's path; the scope's end settles the list,
// or a hand-off gives it to an owed commit. A lazy chunk that nobody settles
// still compresses itself on first demand.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace history {

class Chunk;

using OwedDeflate = std::vector<std::weak_ptr<const Chunk>>;

// The open list of the calling thread, or null when no scope is open.
OwedDeflate* owed_deflate();

// A scope that only collects: the outermost one owns the list and drops it
// unsettled when it closes; take() hands over what is owed so far.
class DeferDeflation {
 public:
  DeferDeflation();
  ~DeferDeflation();
  DeferDeflation(const DeferDeflation&) = delete;
  DeferDeflation& operator=(const DeferDeflation&) = delete;

  // The chunks owed so far, leaving the list open and empty.
  OwedDeflate take();

 private:
  bool outer_ = false;
};

// The guard of one deferral scope: while it lives, new chunks of the thread
// are only noted; when it ends they are deflated, unless released meanwhile
// or handed off. Scopes nest, each settling only its own list.
class Settle {
 public:
  Settle(Settle&& other) noexcept;
  Settle& operator=(Settle&&) = delete;
  Settle(const Settle&) = delete;
  ~Settle();

 private:
  friend Settle defer_deflate();
  Settle(bool active, std::optional<OwedDeflate> previous) : active_(active), previous_(std::move(previous)) {}

  bool active_ = false;
  std::optional<OwedDeflate> previous_;
};

// Opens a deferral scope on the calling thread; nothing to settle when the
// thread is ending.
[[nodiscard]] Settle defer_deflate();

// The open scope's list, leaving the scope open with an empty one; nothing
// outside a scope. The receiver deflates the list once it has committed.
std::optional<OwedDeflate> hand_off_owed_deflate();

// Deflates every listed chunk still alive and not yet deflated.
void settle_owed(const OwedDeflate& owed);

// Chunks of the thread's open list that are alive and not deflated yet.
std::size_t owed_deflates();

}  // namespace history
