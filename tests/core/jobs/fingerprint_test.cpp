// The answer-cache fingerprint follows exactly what the record writers write.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "records/record.h"

namespace {

struct Reading {
  std::vector<std::vector<std::int32_t>> groups;
  double level = 0.0;
  std::vector<std::string> notes;
};

}  // namespace

template <>
struct records::Describe<Reading> {
  static constexpr std::string_view name = "Reading";
  static constexpr auto fields = std::tuple{records::field("groups", &Reading::groups),
                                            records::field("level", &Reading::level),
                                            records::field("notes", &Reading::notes).defaulted().omit_empty()};
};

namespace {

TEST(RecordFingerprint, FollowsTheWrittenFields) {
  auto fp = [](const Reading& r) { return jobs::answer_cache::fingerprint(r); };
  Reading a{{{1}, {2, 3}}, 0.0, {}};
  Reading b{{{1, 2}, {3}}, 0.0, {}};
  ASSERT_TRUE(fp(a));
  EXPECT_NE(*fp(a), *fp(b));  // every element and every list end counts
  Reading negative_zero = a;
  negative_zero.level = -0.0;
  EXPECT_EQ(*fp(a), *fp(negative_zero));
  Reading noted = a;
  noted.notes = {"x"};
  EXPECT_NE(*fp(a), *fp(noted));  // an omitted field counts once it is written
  EXPECT_EQ(*fp(a), *fp(Reading{{{1}, {2, 3}}, 0.0, {}}));
  Reading broken = a;
  broken.level = std::nan("");
  EXPECT_EQ(fp(broken).error().message, "fingerprint serialization failed");
}

}  // namespace

