#include "command/seams/variant_values.h"

namespace command {

json::Value variant_result_value(const model::Variant& variant) {
  return json::Value(json::Object{{"id", json::Value(variant.id)},
                                  {"layout_id", json::Value(variant.layout_id)},
                                  {"name", json::Value(variant.name)}});
}

}  // namespace command
