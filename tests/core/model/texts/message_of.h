#pragma once
// The reading message alone, without its position, for errors raised inside
// the keys of a variant tagged by `kind` (the tagged-enum reader does not yet
// place those); the compact text written back when the read succeeds.

#include <string>
#include <string_view>

#include "records/api.h"

namespace texts_cases {

template <class T>
std::string message_of(std::string_view text) {
  auto v = records::from_json<T>(text);
  if (!v) return v.error().message;
  return records::to_json(*v);
}

}  // namespace texts_cases
