// The readers and writers of the records in bars_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/bars_json.h"

QM_RECORD_INSTANTIATE(model::Measure);
QM_RECORD_INSTANTIATE(model::MeasureGrid);
QM_RECORD_INSTANTIATE(model::TimingTrack);
QM_RECORD_INSTANTIATE(model::Movement);
QM_RECORD_INSTANTIATE(model::TimeSig);
QM_RECORD_INSTANTIATE(model::KeySig);
QM_RECORD_INSTANTIATE(model::ClefEvent);
QM_RECORD_INSTANTIATE(model::BarlineMark);
QM_RECORD_INSTANTIATE(model::MidMeasureBarline);
QM_RECORD_INSTANTIATE(model::RepeatMark);
QM_RECORD_INSTANTIATE(model::BarlineFermata);
QM_RECORD_INSTANTIATE(model::FermataShape);
QM_RECORD_INSTANTIATE(model::MeasureRepeat);
QM_RECORD_INSTANTIATE(model::bar_number_scheme::EveryN);
