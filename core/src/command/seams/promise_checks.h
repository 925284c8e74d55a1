#pragma once
// Stand-ins for the promise checks against a candidate, which are not built
// yet: nothing is blocked and every promise is preserved.

#include <string>
#include <vector>

#include "json/value.h"
#include "model/document.h"
#include "promises/promise.h"

namespace promises {

enum class Validation { Preserved, Violated, CannotVerify, Released };

struct ValidationAnswer {
  Validation validation = Validation::Preserved;
  std::string text;
};

// Stand-in: descriptions of the working document's promises the candidate
// blocks; none.
std::vector<std::string> gate(const std::vector<json::Value>& document_promises, const model::Document& candidate);

// Stand-in: every promise is preserved.
ValidationAnswer validate_before(const Promise& promise, const model::Document& candidate);

}  // namespace promises
