#include "pool_test_support.h"

#include "engraving/par_pool.h"

namespace pool_test {

Seen seen_here() {
  return Seen{std::this_thread::get_id(), engraving::par_pool::in_worker(), CLOCKS.size(),
              CLOCKS.empty() ? nullptr : CLOCKS.back().get(),
              CLOCKS.empty() ? nullptr : CLOCKS.back()->document, SPACING};
}

}  // namespace pool_test
