#include "history/version_summary.h"

namespace history {

json::Value summary_of(const NamedVersion& version) {
  return json::Object{
      {"compressed_bytes", json::Value(Snapshot::compressed_bytes(version.snapshot))},
      {"digest", json::Value(version.snapshot.digest)},
      {"id", json::Value(version.id)},
      {"label", json::Value(version.label)},
      {"revision", json::Value(version.snapshot.revision)},
      {"source_refs", version.source_refs},
      {"uncompressed_bytes", json::Value(version.snapshot.raw_bytes)},
  };
}

json::Value NamedVersion::summary(const NamedVersion& version) { return summary_of(version); }

}  // namespace history
