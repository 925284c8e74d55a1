#pragma once
// Stand-in for the chord-symbol grammar, which is not part of the core yet:
// it reads no text as a chord, so without settings of its own a document
// keeps chord playback off until the grammar lands and replaces this file.

#include <string_view>

namespace arrange::chord_grammar {

// Whether `parse` gives a chord for the text.
bool names_chord(std::string_view chord_symbol_text);

}  // namespace arrange::chord_grammar
