#pragma once
// Page geometry of a layout, in layout units.

#include <cstdint>
#include <optional>
#include <string>

namespace model {

struct PageMargins {
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  std::int64_t left = 0;

  friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

struct PageSpec {
  std::string id;
  std::int64_t width_lu = 0;
  std::int64_t height_lu = 0;
  PageMargins margins_lu;
  std::int64_t reference_staff_space_lu = 0;
  std::int64_t min_staff_space_lu = 0;  // the smallest staff space fitting may shrink to
  bool staff_size_autofit = false;
  // Margins of even pages; absent means every page uses `margins_lu`, which
  // is not the same as holding a copy of them.
  std::optional<PageMargins> even_margins_lu;
  std::optional<std::uint32_t> first_page_number;

  friend bool operator==(const PageSpec&, const PageSpec&) = default;
};

}  // namespace model
