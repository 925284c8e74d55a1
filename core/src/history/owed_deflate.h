#pragma once
// Seam: the calling thread's owed-deflation list. While a deferral scope is
// open, encoding makes new chunks lazy and lists them here instead of
// compressing them on the command's path; whoever closes the scope settles
// the list (or drops it: a lazy chunk compresses itself on first demand).

#include <memory>
#include <vector>

namespace history {

class Chunk;

using OwedDeflate = std::vector<std::weak_ptr<const Chunk>>;

// The open list of the calling thread, or null when no scope is open.
OwedDeflate* owed_deflate();

// Opens the thread's list for its lifetime (scopes nest; the outer one owns
// the list) and hands back what was owed when it closes.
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

}  // namespace history
