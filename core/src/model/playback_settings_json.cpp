// The readers and writers of the records in playback_settings_json.h, instantiated once
// (records/instantiate.h) and declared extern everywhere else.

#include "model/playback_settings_json.h"

QM_RECORD_INSTANTIATE(chord_playback::ChordPlayback);
QM_RECORD_INSTANTIATE(audio_unit_sounds::PlayerAudioUnit);
QM_RECORD_INSTANTIATE(sound_map::BundledPack);
