// The readers and writers of the records in selection_records_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/selection_records_json.h"

QM_RECORD_INSTANTIATE(passage::PassagePoint);
QM_RECORD_INSTANTIATE(passage::PassageSelection);
QM_RECORD_INSTANTIATE(selection::filter_passage::Fraction);
QM_RECORD_INSTANTIATE(selection::filter_passage::Point);
QM_RECORD_INSTANTIATE(selection::filter_passage::Passage);
QM_RECORD_INSTANTIATE(selection::SelectionObjectRef);
QM_RECORD_INSTANTIATE(selection::scope::Objects);
QM_RECORD_INSTANTIATE(selection::scope::Passage);
QM_RECORD_INSTANTIATE(selection::scope::Voices);
QM_RECORD_INSTANTIATE(selection::scope::Staffs);
QM_RECORD_INSTANTIATE(selection::scope::Players);
QM_RECORD_INSTANTIATE(selection::scope::Movements);
QM_RECORD_INSTANTIATE(selection::scope::Layout);
QM_RECORD_INSTANTIATE(selection::predicate::ObjectKind);
QM_RECORD_INSTANTIATE(selection::predicate::Voice);
QM_RECORD_INSTANTIATE(selection::predicate::Staff);
QM_RECORD_INSTANTIATE(selection::SelectionFilter);
QM_RECORD_INSTANTIATE(selection::FilterMatch);
