#pragma once
// Commands through the interface: the envelope read, the dispatcher under
// the document lock, the interface's members on the result, the events.

#include <cstdint>
#include <mutex>
#include <string_view>

#include "abi/handle.h"

namespace abi {

// Every deferred commit passes through it; tests hold it to stop one there.
extern std::mutex DEFERRED_COMMIT_TEST_GATE;

Answer dispatch_abi(QmZudadavaHandle& handle, std::string_view envelope_bytes, bool published);
Answer dispatch_commit(QmZudadavaHandle& handle);

// The audition slot's end when an armed dispatch leaves: a slot still armed
// is marked done, and every waiter wakes.
class AuditionDone {
 public:
  explicit AuditionDone(std::shared_ptr<AuditionSlot> slot) : slot_(std::move(slot)) {}
  AuditionDone(const AuditionDone&) = delete;
  AuditionDone& operator=(const AuditionDone&) = delete;
  ~AuditionDone();

 private:
  std::shared_ptr<AuditionSlot> slot_;
};

Answer audition_wait(QmZudadavaHandle& handle, std::uint32_t timeout_ms);

}  // namespace abi
