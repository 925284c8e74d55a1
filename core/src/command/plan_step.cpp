#include "command/plan_step.h"

#include <string>

namespace command {

json::Value plan_statement_step(std::optional<std::uint64_t> statement_index) {
  if (!statement_index) return json::Value(nullptr);
  // Counted in 128 bits: the step after the largest index is still exact.
  unsigned __int128 n = static_cast<unsigned __int128>(*statement_index) + 1;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  return json::Value("step_" + digits);
}

}  // namespace command
