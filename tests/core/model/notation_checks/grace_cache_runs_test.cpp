// On a large table the grace check's cached path skips runs of shared events
// a block at a time: an edit at any position, block edges included, must
// answer as the full check on a fresh thread does.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fixture.h"
#include "model/grace_validation.h"

namespace {

using namespace notation_fixture;

std::string answer(const model::Document& d) {
  const auto r = zudadava::validate_graces(d);
  return r ? "ok" : r.error();
}

std::string answer_on_fresh_thread(const model::Document& d) {
  std::string out;
  std::thread([&] { out = answer(d); }).join();
  return out;
}

TEST(GraceCacheRuns, EditsAtBlockEdgesAnswerAsTheFullCheck) {
  std::thread([] {
    model::Document base = score();
    for (int i = 0; i < 4200; ++i)
      model::push(base.events, note("x" + std::to_string(i), "m1", Rational{0, 1}, {P("C", 4)}));
    ASSERT_EQ(answer(base), "ok");
    const std::size_t size = base.events->size();
    for (std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{33}, std::size_t{2047},
                           std::size_t{2048}, std::size_t{2049}, std::size_t{4095}, std::size_t{4096}, size - 1}) {
      SCOPED_TRACE(at);
      model::Document pitched = base;
      model::entries_mut(pitched.events)[at].write().pitches = {P("D", 4)};
      const std::uint64_t hits = zudadava::graces_delta_hits();
      EXPECT_EQ(answer(pitched), "ok");
      EXPECT_EQ(zudadava::graces_delta_hits(), hits + 1);

      model::Document broken = base;
      model::entries_mut(broken.events)[at].write().duration = Rational{0, 1};
      const std::string full = answer_on_fresh_thread(broken);
      EXPECT_NE(full, "ok");
      EXPECT_EQ(answer(broken), full);
      ASSERT_EQ(answer(base), "ok");
    }
  }).join();
}

}  // namespace
