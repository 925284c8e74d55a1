#pragma once
// JSON forms of the page records. A page specification without even-page
// margins or a first page number writes seven keys; a first page number of 0
// is still written.

#include "model/pages.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::PageMargins> {
  using T = model::PageMargins;
  static constexpr std::string_view name = "PageMargins";
  static constexpr auto fields = std::tuple{records::field("top", &T::top), records::field("right", &T::right),
                                            records::field("bottom", &T::bottom), records::field("left", &T::left)};
};

template <>
struct records::Describe<model::PageSpec> {
  using T = model::PageSpec;
  static constexpr std::string_view name = "PageSpec";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("width_lu", &T::width_lu),
                 records::field("height_lu", &T::height_lu),
                 records::field("margins_lu", &T::margins_lu),
                 records::field("reference_staff_space_lu", &T::reference_staff_space_lu),
                 records::field("min_staff_space_lu", &T::min_staff_space_lu),
                 records::field("staff_size_autofit", &T::staff_size_autofit),
                 records::field("even_margins_lu", &T::even_margins_lu).defaulted().omit_absent(),
                 records::field("first_page_number", &T::first_page_number).defaulted().omit_absent()};
};

// Instantiated once, in pages_json.cpp.
QM_RECORD_EXTERN(model::PageMargins);
QM_RECORD_EXTERN(model::PageSpec);
