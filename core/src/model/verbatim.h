#pragma once
// JSON text that was already written, kept to be inserted unchanged into
// later output instead of being parsed and written again.

#include <string>

namespace model {

struct Verbatim {
  std::string text = "null";  // one complete JSON value

  friend bool operator==(const Verbatim&, const Verbatim&) = default;
};

}  // namespace model
