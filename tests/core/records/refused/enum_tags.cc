// Must not compile: the tags name two values of an enumeration of three.
#include "records/enums.h"

enum class Three { A, B, C };

template <>
struct records::EnumDescribe<Three> {
  static constexpr std::string_view name = "Three";
  static constexpr std::array<std::string_view, 2> tags{"a", "b"};
};

int main() { return records::Codec<Three>::match("a").has_value() ? 0 : 1; }
