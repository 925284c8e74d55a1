#include <gtest/gtest.h>

#include "model/notation_json.h"
#include "support/record_cases.h"

namespace {
using namespace record_cases;
TEST(NotationJson, Smoke) { EXPECT_EQ(read_back<zudadava::EventZudadava>("{}"), "{}"); }
}  // namespace
