// The readers and writers of the records in retained_source_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/retained_source_json.h"

QM_RECORD_INSTANTIATE(musicxml::MusicXmlSourceObject);
QM_RECORD_INSTANTIATE(musicxml::TimedMusicXmlDirection);
QM_RECORD_INSTANTIATE(musicxml::SourceWire);
