#pragma once
// The retained interchange sources of a document (MIDI take, MusicXML
// source, Finale take) must still reproduce what was imported. A MusicXML
// source is verified once per source object: the process remembers the last
// one that passed, by weak reference, so it never keeps a source alive.

#include <memory>

#include "model/document.h"
#include "persist/check.h"

namespace persist {

Check validate_interchange_sources(const model::Document& doc);

// Diagnostics: whether `source` is the live source remembered as verified.
bool musicxml_source_verified(const std::shared_ptr<const musicxml::MusicXmlSource>& source);

}  // namespace persist
