// The readers and writers of the records in midi_interpretation_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/midi_interpretation_json.h"

QM_RECORD_INSTANTIATE(midi::GridChange);
QM_RECORD_INSTANTIATE(midi::TrackInterpretation);
QM_RECORD_INSTANTIATE(midi::DiscardedTrack);
QM_RECORD_INSTANTIATE(midi::ReviewEntry);
