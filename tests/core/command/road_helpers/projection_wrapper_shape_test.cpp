// The keys of projection and variant edit wrappers, refused in step order.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "command/projection_wrapper_shape.h"
#include "small_score.h"

namespace {

struct Case {
  const char* command;
  const char* message;  // nullptr: accepted
};

TEST(ProjectionWrapperShape, RefusesInStepOrder) {
  const Case cases[] = {
      {R"({"type":"edit_projection_source","projection_id":"p1","edit":{"type":"set_pitch"}})", nullptr},
      {R"({"type":"create_variant_and_edit","projection_id":"p1","name":"Alt","variant_id":"v","edit":{"type":"x"}})",
       nullptr},
      {R"("edit_projection_source")", " command must be an object"},
      {R"(["type"])", " command must be an object"},
      // The first stray key in byte order, whatever the written order.
      {R"({"type":"edit_projection_source","zz":1,"name":"n","projection_id":"p1","edit":{"type":"t"}})",
       "edit_projection_source has unknown field name"},
      {R"({"type":"edit_projection_source","Zed":1,"name":"n"})", "edit_projection_source has unknown field Zed"},
      {R"({"type":"create_variant_and_edit","projection_id":"p1","name":"n","edit":{"type":"t"},"extra":0})",
       "create_variant_and_edit has unknown field extra"},
      // A non-text type reads as the empty wrapper name and allows only the plain keys.
      {R"({"type":7,"projection_id":"p1","edit":{"type":"t"},"name":"n"})", " has unknown field name"},
      {R"({"type":"edit_projection_source","edit":{"type":"t"}})", "edit_projection_source needs projection_id"},
      {R"({"projection_id":"p1","edit":{"type":"t"}})", " needs type"},
      {R"({"type":"create_variant_and_edit","edit":{"type":"t"}})", "create_variant_and_edit needs projection_id"},
      {R"({"type":"create_variant_and_edit","projection_id":"p1","edit":{"type":"t"}})",
       "create_variant_and_edit needs name"},
      {R"({"type":"create_variant_and_edit","projection_id":"p1","name":"n"})", "create_variant_and_edit needs edit"},
      {R"({"type":"edit_projection_source","projection_id":"","edit":{"type":"t"}})",
       "edit_projection_source needs a non-empty projection_id"},
      {R"({"type":"edit_projection_source","projection_id":3,"edit":{"type":"t"}})",
       "edit_projection_source needs a non-empty projection_id"},
      {R"({"type":"create_variant_and_edit","projection_id":"p1","name":"   ","edit":{"type":"t"}})",
       "create_variant_and_edit needs a non-empty name"},
      {"{\"type\":\"create_variant_and_edit\",\"projection_id\":\"p1\",\"name\":\"\u00A0\u2003\",\"edit\":{\"type\":\"t\"}}",
       "create_variant_and_edit needs a non-empty name"},
      {R"({"type":"create_variant_and_edit","projection_id":"p1","name":null,"edit":{"type":"t"}})",
       "create_variant_and_edit needs a non-empty name"},
      {R"({"type":"edit_projection_source","projection_id":"p1","edit":"set_pitch"})",
       "edit_projection_source needs a typed edit command"},
      {R"({"type":"edit_projection_source","projection_id":"p1","edit":{"type":""}})",
       "edit_projection_source needs a typed edit command"},
      {R"({"type":"edit_projection_source","projection_id":"p1","edit":{}})",
       "edit_projection_source needs a typed edit command"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = command::validate_projection_wrapper_shape(road_test::parse(c.command));
    if (!c.message) {
      EXPECT_FALSE(got.has_value()) << c.command << " -> " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("<accepted>"), c.message) << c.command;
    }
  }
}

}  // namespace
