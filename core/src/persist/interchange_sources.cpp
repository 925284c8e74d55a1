#include "persist/interchange_sources.h"

#include <mutex>

#include "persist/seams/midi.h"
#include "persist/seams/musicxml.h"
#include "persist/seams/musx.h"

namespace persist {

namespace {

// The last MusicXML source that passed verification, process-wide. A plain
// mutex cannot be left poisoned by a holder that failed, so the slot stays
// usable whatever happened on another thread.
struct VerifiedSlot {
  std::mutex lock;
  std::weak_ptr<const musicxml::MusicXmlSource> source;
};

VerifiedSlot& verified() {
  static VerifiedSlot slot;
  return slot;
}

// The very same object, and still alive. Owner comparison: a freed source's
// control block is kept by the weak reference, so no later source can match.
bool is_same_live(const std::weak_ptr<const musicxml::MusicXmlSource>& remembered,
                  const std::shared_ptr<const musicxml::MusicXmlSource>& source) {
  return !remembered.expired() && !remembered.owner_before(source) && !source.owner_before(remembered);
}

}  // namespace

Check validate_interchange_sources(const model::Document& doc) {
  if (doc.midi_source_take) {
    auto bytes = midi::original_smf(*doc.midi_source_take);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
  }
  if (doc.musicxml_source) {
    const std::shared_ptr<const musicxml::MusicXmlSource>& source = doc.musicxml_source.ptr();
    VerifiedSlot& slot = verified();
    bool known;
    {
      std::lock_guard guard(slot.lock);
      known = is_same_live(slot.source, source);
    }
    if (!known) {
      // Verified outside the lock: it parses the whole source.
      auto baseline = musicxml::verified_musicxml_baseline(*source);
      if (!baseline) return std::unexpected(std::move(baseline.error()));
      std::lock_guard guard(slot.lock);
      slot.source = source;
    }
  }
  if (doc.musx_source_take) {
    auto bytes = musx::original_musx(*doc.musx_source_take);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
  }
  return {};
}

bool musicxml_source_verified(const std::shared_ptr<const musicxml::MusicXmlSource>& source) {
  if (!source) return false;
  VerifiedSlot& slot = verified();
  std::lock_guard guard(slot.lock);
  return is_same_live(slot.source, source);
}

}  // namespace persist
