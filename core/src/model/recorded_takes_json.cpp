// The readers and writers of the records in recorded_takes_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/recorded_takes_json.h"

QM_RECORD_INSTANTIATE(audio_idea::PerformedNote);
QM_RECORD_INSTANTIATE(midi_record::BarRange);
QM_RECORD_INSTANTIATE(midi_record::TakeAudio);
QM_RECORD_INSTANTIATE(midi_record::RecordedTake);
