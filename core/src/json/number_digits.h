#pragma once
// The shortest decimal digits that read back as a finite, non-zero double.

#include <charconv>
#include <cstdlib>

namespace json {

struct ShortestDigits {
  char digits[20];  // d1 ... dk, d1 and dk not '0'
  int count = 0;
  int exponent = 0;  // |value| = d1.d2...dk x 10^exponent
  bool negative = false;
};

inline ShortestDigits shortest_digits(double v) {
  ShortestDigits sd;
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  if (*p == '-') {
    sd.negative = true;
    ++p;
  }
  for (; p != r.ptr && *p != 'e'; ++p)
    if (*p != '.') sd.digits[sd.count++] = *p;
  while (sd.count > 1 && sd.digits[sd.count - 1] == '0') --sd.count;
  ++p;  // 'e'
  int sign = 1;
  if (*p == '+') ++p;
  else if (*p == '-') {
    sign = -1;
    ++p;
  }
  int e = 0;
  std::from_chars(p, r.ptr, e);
  sd.exponent = sign * e;
  return sd;
}

}  // namespace json
