// One clock handed to several threads: its lazily built indexes are built
// once, whoever asks first, and every thread gets the scanning answers.

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/ensemble_lookups.h"
#include "model/pitch_lookups.h"

namespace {

using namespace lookups_fixture;

TEST(SharedClock, ConcurrentFirstUseGivesTheScanningAnswers) {
  model::Document d = wind_duo();
  d.keys.push_back(model::KeySig{{}, "m1", -3, "minor"});
  d.keys.push_back(model::KeySig{{"s_cl"}, "m3", 2, "major"});
  d.clefs.push_back(model::ClefEvent{"c1", "s_cl", "m2", r(1, 2), "bass"});
  d.spans.push_back(model::Span{"o", "ottava", {"fl_1_0", "start"}, {"fl_2_1", "end"}, json::Object{}});

  const auto answers = [&] {
    std::vector<std::int64_t> out;
    for (const auto& e : *d.events) {
      std::string staff = e->voice_id == "v_fl" ? "s_fl" : "s_cl";
      const model::Instrument* i = model::instrument_for_event(d, *e);
      const model::ClefEvent* c = model::clef_at(d, staff, e->measure_id, e->offset);
      out.push_back(model::key_fifths_for_staff_at(d, staff, e->measure_id));
      out.push_back(i ? i->written_to_sounding.semitones : 99);
      out.push_back(c ? static_cast<std::int64_t>(c->clef.size()) : -1);
      out.push_back(model::ottava_octaves_at(d, staff, e->measure_id, e->offset));
    }
    return out;
  };
  const std::vector<std::int64_t> expected = answers();
  const auto clock = std::make_shared<const model::MeasureClock>(d);
  std::vector<std::vector<std::int64_t>> seen(8);
  std::vector<std::thread> threads;
  for (auto& result : seen)
    threads.emplace_back([&, out = &result] {
      auto scope = model::install_clock(clock);
      *out = answers();
    });
  for (auto& t : threads) t.join();
  for (const auto& result : seen) EXPECT_EQ(result, expected);
}

}  // namespace
