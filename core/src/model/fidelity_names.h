#pragma once
// The five fidelity-state names that the MIDI and the MusicXML imports share,
// in declared order (the order an "unknown variant" message lists them in).

#include <array>
#include <string_view>

namespace model {

inline constexpr std::array<std::string_view, 5> kFidelityStateNames{
    "preserved", "converted_with_differences", "requires_review", "unsupported", "not_assessed"};

}  // namespace model
