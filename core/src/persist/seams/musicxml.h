#pragma once
// The verified baseline of a retained MusicXML source.

#include <expected>
#include <string>

#include "model/retained_source.h"

namespace musicxml {

// What verification yields; the candidate check only needs to know it passed.
struct VerifiedBaseline {
  std::string xml_digest;
};

std::expected<VerifiedBaseline, std::string> verified_musicxml_baseline(const MusicXmlSource& source);

}  // namespace musicxml
