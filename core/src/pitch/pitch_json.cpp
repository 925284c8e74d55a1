// The readers and writers of pitches and intervals, instantiated once.

#include "pitch/pitch_json.h"

QM_RECORD_INSTANTIATE(pitch::Pitch);
QM_RECORD_INSTANTIATE(pitch::Interval);
