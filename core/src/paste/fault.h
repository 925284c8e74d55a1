#pragma once
// The one fault of the paste operations, with its text form: the variant's
// name, and its payload as a quoted string where it has one.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace paste {

struct PasteFault {
  enum class Kind : std::uint8_t {
    EmptySelection,
    EmptyClipboard,
    UnknownSourceEvent,
    MissingTarget,
    FragmentDoesNotFit,
    UnresolvableAssignment,
    Arithmetic,
    IndependentTimingTrack,
    InvalidFragment,
    UnsupportedPolicy,
    EmptyPassage,
    EmptyPassageStaves,
    NonContiguousPassageStaves,
    PassageEventCrossesEnd,
  };

  Kind kind = Kind::Arithmetic;
  std::string payload;  // empty for the variants without one

  friend bool operator==(const PasteFault&, const PasteFault&) = default;
};

// `InvalidFragment` holding the sentence.
PasteFault invalid(std::string_view message);
PasteFault missing_target(std::string_view what);
PasteFault arithmetic();

// `Arithmetic`, `MissingTarget("measure m12")`,
// `FragmentDoesNotFit { existing: "e40" }`.
std::string debug_text(const PasteFault& fault);

inline std::ostream& operator<<(std::ostream& out, const PasteFault& fault) { return out << debug_text(fault); }

}  // namespace paste
