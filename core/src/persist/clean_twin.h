#pragma once
// The calling thread's memory of the last candidate that passed the candidate
// check, with the schema that passed it, so that the commit following on the
// same thread can skip checking the same document again and the history can
// share the remembered copy instead of copying once more.
//
// The twin is an immutable shared copy of the candidate taken with its
// post-check fields set aside (they are empty in the twin). Each thread has
// its own slot; a twin remembered on one thread is invisible to the others.
// Once a thread's slot has been torn down (the thread is ending), remembering
// releases the copy at once and forgetting and taking do nothing.

#include <memory>
#include <optional>

#include "model/document.h"
#include "schema/contract.h"

namespace persist {

struct CleanTwin {
  schema::ContractSchema schema;                  // the schema that passed the candidate
  std::shared_ptr<const model::Document> document;  // post-check fields empty
};

// Fills the calling thread's slot with a twin of `candidate`. The candidate's
// post-check fields are moved out for the copy and back again: it is
// unchanged when the call returns. A pair the slot held before is handed to
// the engrave-drop thread, since freeing a large document would delay the
// caller.
void remember_clean_candidate(model::Document& candidate, const schema::ContractSchema& schema);

// Empties the calling thread's slot; the pair it held is released at once.
void forget_clean_candidate();

// Takes the pair out of the calling thread's slot, leaving it empty.
std::optional<CleanTwin> take_clean_candidate();

// The pair in the calling thread's slot, shared, leaving the slot as it is.
std::optional<CleanTwin> borrow_clean_candidate();

// Whether the twin may stand for `document` checked against `schema`: the
// schema is the twin's own or equal to it as JSON, and the document equals the
// twin with its post-check fields set aside. The fields are moved out for the
// comparison and back again; the document is unchanged when the call returns.
bool clean_twin_matches(const CleanTwin& twin, model::Document& document, const schema::ContractSchema& schema);

}  // namespace persist
