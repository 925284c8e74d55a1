#pragma once
// The answer-cache fingerprint of a record: its writer run against the
// hashing sink.

#include <cstdint>

#include "jobs/answer_cache/hash_serializer.h"
#include "records/codec.h"
#include "records/sink_concept.h"

namespace jobs::answer_cache {

static_assert(records::RecordSink<HashSerializer>);

// The fingerprint, or the serializer's error.
template <class T, class C = records::Codec<T>>
json::Result<std::uint64_t> fingerprint(const T& v) {
  HashSerializer s;
  C::write(s, v);
  if (!s.ok()) return json::fail(kHashSerError);
  return s.finish();
}

}  // namespace jobs::answer_cache
