#include "model/tuning_presets.h"

#include <algorithm>
#include <array>

namespace command {
namespace {

constexpr std::array<OpenString, 6> kGuitarStandard{{{"E", 4}, {"B", 3}, {"G", 3}, {"D", 3}, {"A", 2}, {"E", 2}}};
constexpr std::array<OpenString, 6> kDropD{{{"E", 4}, {"B", 3}, {"G", 3}, {"D", 3}, {"A", 2}, {"D", 2}}};
constexpr std::array<OpenString, 6> kDadgad{{{"D", 4}, {"A", 3}, {"G", 3}, {"D", 3}, {"A", 2}, {"D", 2}}};
constexpr std::array<OpenString, 6> kOpenG{{{"D", 4}, {"B", 3}, {"G", 3}, {"D", 3}, {"G", 2}, {"D", 2}}};
constexpr std::array<OpenString, 4> kBass4{{{"G", 2}, {"D", 2}, {"A", 1}, {"E", 1}}};
constexpr std::array<OpenString, 5> kBass5{{{"G", 2}, {"D", 2}, {"A", 1}, {"E", 1}, {"B", 0}}};
constexpr std::array<OpenString, 4> kUkulele{{{"A", 4}, {"E", 4}, {"C", 4}, {"G", 4}}};
constexpr std::array<OpenString, 4> kMandolin{{{"E", 5}, {"A", 4}, {"D", 4}, {"G", 3}}};
constexpr std::array<OpenString, 5> kBanjoOpenG{{{"D", 4}, {"B", 3}, {"G", 3}, {"D", 3}, {"G", 4}}};

struct Preset {
  std::string_view name;
  std::span<const OpenString> strings;
};

constexpr std::array<Preset, 9> kPresets{{
    {"guitar_standard", kGuitarStandard},
    {"drop_d", kDropD},
    {"dadgad", kDadgad},
    {"open_g", kOpenG},
    {"bass_4", kBass4},
    {"bass_5", kBass5},
    {"ukulele", kUkulele},
    {"mandolin", kMandolin},
    {"banjo_open_g", kBanjoOpenG},
}};

}  // namespace

std::optional<std::span<const OpenString>> tuning_preset(std::string_view name) {
  const auto it = std::ranges::find(kPresets, name, &Preset::name);
  if (it == kPresets.end()) return std::nullopt;
  return it->strings;
}

}  // namespace command
