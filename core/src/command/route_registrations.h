#pragma once
// The registration functions of every handler family; the route table calls
// each once when it is first used. A new family adds its function here.

#include "command/route_table.h"

namespace command {

void register_all_routes(RouteTable& table);

// Same-name handlers of the note and marking commands.
void register_note_routes(RouteTable& table);
// Batches, step runs and planned steps.
void register_composite_routes(RouteTable& table);
// Title, composer, layout offsets, chord playback, style options, and the
// follow-up of a semitone transposition.
void register_setting_routes(RouteTable& table);
// "deliver" and "export_pdfs".
void register_delivery_routes(RouteTable& table);
// Candidate brackets, in-place brackets, passage and named-version restores,
// mockup re-import and the bootstrap score.
void register_candidate_routes(RouteTable& table);

}  // namespace command
