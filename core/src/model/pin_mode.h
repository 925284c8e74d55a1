#pragma once
// How a layout pin holds the object it places.

#include <cstdint>

namespace pins {

// A hard pin keeps its offset; a soft pin yields when the engraver must move it.
enum class PinMode : std::uint8_t { Hard, Soft };

}  // namespace pins
