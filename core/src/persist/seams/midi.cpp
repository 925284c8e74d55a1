// Stand-in until the MIDI import fills it: the stored bytes, unchecked.
#include "persist/seams/midi.h"

namespace midi {

std::expected<std::vector<std::uint8_t>, std::string> original_smf(const MidiSourceTake& take) {
  return take.smf_bytes;
}

}  // namespace midi
