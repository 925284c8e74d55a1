#pragma once
// Whether the notes of a held note's voice, or else of its part, sound
// without a restrike or a silent gap from the held note's end to the note
// an arpeggio hold lands on.

#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "persist/tie_rules.h"

namespace persist::ties_detail {

class ArpeggioTiling {
 public:
  ArpeggioTiling(const model::Document& doc, const EventIndex& events, const PartIndex& parts)
      : doc_(doc), events_(events), parts_(parts) {}

  bool tiles(const model::Event& held_note, rational::Rational end, rational::Rational to_time,
             std::span<const pitch::Pitch> held);

 private:
  struct Entry {
    rational::Rational start, end;
    const model::Event* event;
  };
  // Entries sorted by start, and the running maximum of their ends, which
  // lets a walk skip the entries that end before the interval.
  struct Timeline {
    std::vector<Entry> entries;
    std::vector<rational::Rational> max_end;
  };
  struct Walk {
    bool passed = false;
    bool saw_non_note = false;
  };

  void build();
  static Walk walk(const Timeline& line, rational::Rational end, rational::Rational to_time,
                   const PitchMatcher& held, bool skip_silent);

  const model::Document& doc_;
  const EventIndex& events_;
  const PartIndex& parts_;
  bool built_ = false;
  std::unordered_map<std::string_view, Timeline> voices_, players_;
  std::unordered_map<std::string_view, std::size_t> staves_of_player_;
};

}  // namespace persist::ties_detail
