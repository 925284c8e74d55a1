#include "object_label/spelled.h"

#include <fmt/format.h>

namespace object_label {

namespace {

std::string accidental(rational::Rational alter) {
  if (alter.d != 1) return fmt::format("({}/{})", alter.n, alter.d);
  switch (alter.n) {
    case -2: return "\U0001D12B";
    case -1: return "\u266D";
    case 0: return "";
    case 1: return "\u266F";
    case 2: return "\U0001D12A";
    default: return fmt::format("({:+})", alter.n);
  }
}

}  // namespace

std::string spelled(const pitch::Pitch& pitch) {
  return fmt::format("{}{}{}", pitch.step, accidental(pitch.alter), pitch.octave);
}

}  // namespace object_label
