// The readers and writers of the records in clipboard_records_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/clipboard_records_json.h"

QM_RECORD_INSTANTIATE(paste::marking::Tie);
QM_RECORD_INSTANTIATE(paste::marking::PartialTie);
QM_RECORD_INSTANTIATE(paste::marking::Slur);
QM_RECORD_INSTANTIATE(paste::marking::Dynamic);
QM_RECORD_INSTANTIATE(paste::marking::Arpeggio);
QM_RECORD_INSTANTIATE(paste::marking::Articulation);
QM_RECORD_INSTANTIATE(paste::marking::Ornament);
QM_RECORD_INSTANTIATE(paste::marking::Tuplet);
QM_RECORD_INSTANTIATE(paste::marking::Beam);
QM_RECORD_INSTANTIATE(paste::marking::Chord);
QM_RECORD_INSTANTIATE(paste::marking::Lyric);
QM_RECORD_INSTANTIATE(paste::marking::Technique);
QM_RECORD_INSTANTIATE(paste::marking::GuitarTechnique);
QM_RECORD_INSTANTIATE(paste::marking::Tremolo);
QM_RECORD_INSTANTIATE(paste::marking::Text);
QM_RECORD_INSTANTIATE(paste::marking::AccidentalDisplay);
QM_RECORD_INSTANTIATE(paste::marking::HarpPedal);
QM_RECORD_INSTANTIATE(paste::marking::Span);
QM_RECORD_INSTANTIATE(paste::marking::Glissando);
QM_RECORD_INSTANTIATE(paste::FragmentEvent);
QM_RECORD_INSTANTIATE(paste::Fragment);
