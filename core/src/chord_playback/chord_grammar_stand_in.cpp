#include "chord_playback/chord_grammar_stand_in.h"

namespace arrange::chord_grammar {

bool names_chord(std::string_view) { return false; }

}  // namespace arrange::chord_grammar
