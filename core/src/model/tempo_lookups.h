#pragma once
// The three tempo tables tied together: the metronome beat and the exact
// tempo that belong to a tempo change (same time, same timing track, and a
// rounding rule), the tempo a player uses, and the opening tempo.

#include <optional>
#include <string>

#include "model/tempo.h"
#include "rational/rational.h"

namespace model {

struct Document;

// The note glyph of the beat's unit followed by its dots.
std::string tempo_beat_glyphs(const TempoBeat& beat);

const TempoBeat* tempo_beat(const Document& doc, const TempoChange& change);
std::optional<rational::Rational> exact_quarter_bpm(const Document& doc, const TempoChange& change);
double effective_quarter_bpm(const Document& doc, const TempoChange& change);
double opening_quarter_bpm(const Document& doc);

}  // namespace model
