#pragma once
// Positions, indexes and counts held as 64-bit numbers but named "usize" in
// reading messages, in lists and as optional values.

#include <cstdint>

#include "records/codec.h"

namespace model {

using UsizeListCodec = records::ListCodec<std::uint64_t, records::UsizeCodec>;
using OptionalUsizeCodec = records::OptionCodec<std::uint64_t, records::UsizeCodec>;

}  // namespace model
