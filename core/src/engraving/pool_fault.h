#pragma once
// Faults of the pool's own bookkeeping. They mean a broken claim protocol and
// never occur in correct use.

#include <stdexcept>
#include <string>

namespace engraving::par_pool {

enum class FaultKind {
  slot_closure_missing,  // a claimed slot had no computation left
  slot_output_missing,   // a joined slot had no result to hand out
};

class PoolFault : public std::logic_error {
 public:
  PoolFault(FaultKind kind, const std::string& message) : std::logic_error(message), kind_(kind) {}
  FaultKind kind() const { return kind_; }

 private:
  FaultKind kind_;
};

}  // namespace engraving::par_pool
