// Stand-in until the MusicXML import fills it: every source verifies.
#include "persist/seams/musicxml.h"

namespace musicxml {

std::expected<VerifiedBaseline, std::string> verified_musicxml_baseline(const MusicXmlSource& source) {
  return VerifiedBaseline{source.xml_digest};
}

}  // namespace musicxml
