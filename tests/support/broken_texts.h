#pragma once
// Broken copies of a text for differential tests of the readers: every
// truncation, each byte deleted, and each byte replaced by each of the given
// bytes (a byte never replaces itself).

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

inline std::vector<std::string> broken_variants(const std::string& seed, std::string_view replacements) {
  std::vector<std::string> out;
  for (std::size_t n = 0; n <= seed.size(); ++n) out.push_back(seed.substr(0, n));
  for (std::size_t i = 0; i < seed.size(); ++i) {
    for (char c : replacements) {
      if (seed[i] == c) continue;
      std::string v = seed;
      v[i] = c;
      out.push_back(std::move(v));
    }
    out.push_back(seed.substr(0, i) + seed.substr(i + 1));
  }
  return out;
}

}  // namespace test_support
