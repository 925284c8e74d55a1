#include "persist/clean_twin.h"

#include <utility>

#include "engraving/drop.h"
#include "persist/post_check_fields.h"

namespace persist {
namespace {

enum class SlotState : unsigned char { Unused, Live, TornDown };

// Trivially destructible, so it can still be read while the thread's other
// thread-local objects, the slot among them, are being destroyed.
constinit thread_local SlotState SLOT_STATE = SlotState::Unused;

struct Slot {
  std::optional<CleanTwin> pair;

  Slot() { SLOT_STATE = SlotState::Live; }
  ~Slot() { SLOT_STATE = SlotState::TornDown; }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
};

// The calling thread's slot (CLEAN_TWIN), made on first use; null once it has
// been torn down.
Slot* clean_twin_slot() {
  if (SLOT_STATE == SlotState::TornDown) return nullptr;
  thread_local Slot CLEAN_TWIN;
  return &CLEAN_TWIN;
}

// Moves a document's post-check fields out for the lifetime of the guard.
class FieldsSetAside {
 public:
  explicit FieldsSetAside(model::Document& document)
      : document_(document), fields_(take_post_check_fields(document)) {}
  ~FieldsSetAside() { put_post_check_fields(document_, std::move(fields_)); }
  FieldsSetAside(const FieldsSetAside&) = delete;
  FieldsSetAside& operator=(const FieldsSetAside&) = delete;

 private:
  model::Document& document_;
  PostCheckFields fields_;
};

}  // namespace

void remember_clean_candidate(model::Document& candidate, const schema::ContractSchema& schema) {
  // A thread that is ending has no slot to fill: the copy would only be
  // released again.
  if (clean_twin_slot() == nullptr) return;
  std::shared_ptr<const model::Document> twin;
  {
    FieldsSetAside aside(candidate);
    twin = std::make_shared<const model::Document>(candidate);
  }
  Slot* slot = clean_twin_slot();
  if (slot == nullptr) return;
  std::optional<CleanTwin> replaced = std::exchange(slot->pair, CleanTwin{schema, std::move(twin)});
  if (replaced) engraving::drop_off(std::move(*replaced));
}

void forget_clean_candidate() {
  Slot* slot = clean_twin_slot();
  if (slot == nullptr) return;
  // Released here, once the slot no longer refers to it.
  std::optional<CleanTwin> released = std::exchange(slot->pair, std::nullopt);
}

std::optional<CleanTwin> take_clean_candidate() {
  Slot* slot = clean_twin_slot();
  if (slot == nullptr) return std::nullopt;
  return std::exchange(slot->pair, std::nullopt);
}

std::optional<CleanTwin> borrow_clean_candidate() {
  Slot* slot = clean_twin_slot();
  if (slot == nullptr) return std::nullopt;
  return slot->pair;
}

bool clean_twin_matches(const CleanTwin& twin, model::Document& document, const schema::ContractSchema& schema) {
  if (twin.document == nullptr || !twin.schema.same_schema(schema)) return false;
  FieldsSetAside aside(document);
  return *twin.document == document;
}

}  // namespace persist
