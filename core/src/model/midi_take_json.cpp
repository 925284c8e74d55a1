// The readers and writers of the records in midi_take_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/midi_take_json.h"

QM_RECORD_INSTANTIATE(midi::QuantizeOptions);
QM_RECORD_INSTANTIATE(midi::MidiNoteMapping);
QM_RECORD_INSTANTIATE(midi::MidiKeyEstimate);
QM_RECORD_INSTANTIATE(midi_readable::MeterEstimate);
QM_RECORD_INSTANTIATE(midi::MidiImportIssue);
QM_RECORD_INSTANTIATE(midi::MidiSourceDisposition);
QM_RECORD_INSTANTIATE(midi::MidiSourceTake);
