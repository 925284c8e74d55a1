#include "history/validated_payloads.h"

namespace history {

namespace {

constinit const base::OnceCell<ValidatedPayloads> VALIDATED_PAYLOADS;

}  // namespace

bool ValidatedPayloads::contains(const ValidatedKey& key) const {
  std::lock_guard lock(mutex_);
  return keys_.contains(key);
}

void ValidatedPayloads::insert(ValidatedKey key) {
  std::lock_guard lock(mutex_);
  if (keys_.size() >= kValidatedPayloadsCapacity) keys_.clear();
  keys_.insert(std::move(key));
}

std::size_t ValidatedPayloads::size() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

void ValidatedPayloads::clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

ValidatedPayloads& validated_payloads() {
  // The cell hands out a const value; the set guards itself with its mutex.
  return const_cast<ValidatedPayloads&>(VALIDATED_PAYLOADS.get_or_init([] { return ValidatedPayloads{}; }));
}

}  // namespace history
