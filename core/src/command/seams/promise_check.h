#pragma once
// Stand-in for checking a stored promise against the document before a
// command is allowed to stand; promise verification is not built yet, so
// every promise holds.

#include "json/value.h"
#include "model/document.h"

namespace promises {

enum class BeforeVerdict { Holds, Violated, Unverifiable };

BeforeVerdict validate_before(const json::Value& promise, const model::Document& document);

}  // namespace promises
