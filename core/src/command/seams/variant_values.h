#pragma once
// Stand-in for the result value of a variant, which the variants road builds.

#include "json/value.h"
#include "model/variants.h"

namespace command {

// Stand-in: {"id", "name", "layout_id"} of the variant.
json::Value variant_result_value(const model::Variant& variant);

}  // namespace command
