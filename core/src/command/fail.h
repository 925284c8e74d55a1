#pragma once
// A command's refusal: the code the receipt carries and its message.

#include <string>

namespace command {

struct Fail {
  std::string code;
  std::string message;

  friend bool operator==(const Fail&, const Fail&) = default;
};

}  // namespace command
