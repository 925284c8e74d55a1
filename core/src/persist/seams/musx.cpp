// Stand-in until the Finale import fills it: every take passes, no bytes.
#include "persist/seams/musx.h"

namespace musx {

std::expected<std::vector<std::uint8_t>, std::string> original_musx(const json::Value&) {
  return std::vector<std::uint8_t>{};
}

}  // namespace musx
