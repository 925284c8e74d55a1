#include "model/midi_spelling.h"

#include <array>

namespace midi {
namespace {

struct Spelling {
  char step;
  std::int32_t alter;
};

constexpr std::array<Spelling, 12> kSharps{{{'C', 0}, {'C', 1}, {'D', 0}, {'D', 1}, {'E', 0}, {'F', 0},
                                            {'F', 1}, {'G', 0}, {'G', 1}, {'A', 0}, {'A', 1}, {'B', 0}}};
constexpr std::array<Spelling, 12> kFlats{{{'C', 0}, {'D', -1}, {'D', 0}, {'E', -1}, {'E', 0}, {'F', 0},
                                           {'G', -1}, {'G', 0}, {'A', -1}, {'A', 0}, {'B', -1}, {'B', 0}}};

pitch::Pitch spelled(std::uint8_t key, const std::array<Spelling, 12>& table) {
  const Spelling s = table[key % 12];
  return pitch::Pitch{std::string(1, s.step), key / 12 - 1, rational::Rational{s.alter, 1}};
}

}  // namespace

pitch::Pitch midi_to_pitch(std::uint8_t key) { return spelled(key, kSharps); }

pitch::Pitch midi_to_pitch_in_key(std::uint8_t key, std::int8_t fifths) {
  return spelled(key, fifths < 0 ? kFlats : kSharps);
}

}  // namespace midi
