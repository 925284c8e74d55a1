// Random runs of small edits: the stage with this thread's cache must answer
// what a thread without a cache answers, and take the window where it should.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "persist/events_stage.h"

namespace {

using namespace events_fixture;

constexpr int kBars = 4;
const char* const kVoices[] = {"va", "vb"};

model::Event eighth(std::string id, int bar, int voice, int slot) {
  model::Event e = note(std::move(id), fmt::format("m{}", bar), kVoices[voice], *Rational::make(slot, 8));
  e.duration = Rational{1, 8};
  return e;
}

// Four bars, two voices, eighths on every other slot.
model::Document grid_score() {
  model::Document d = small_score();
  d.measures.clear();
  d.voices.clear();
  for (int b = 0; b < kBars; ++b) d.measures.push_back(model::Measure{fmt::format("m{}", b), b, {1, 1}});
  for (const char* v : kVoices) d.voices.push_back(model::Voice{v, "s_rh"});
  model::entries_mut(d.events).clear();
  for (int b = 0; b < kBars; ++b)
    for (int v = 0; v < 2; ++v)
      for (int slot = 0; slot < 8; slot += 2)
        model::push(d.events, eighth(fmt::format("e{}_{}_{}", b, v, slot), b, v, slot));
  return d;
}

struct Answer {
  std::string message;
  std::vector<std::string> ids;
  bool has_tuplets = false;
};

Answer answer_of(const StageRun& run) {
  Answer a;
  a.message = message(run);
  if (run.answer) {
    a.ids.assign(run.stage.event_ids->begin(), run.stage.event_ids->end());
    std::sort(a.ids.begin(), a.ids.end());
    a.has_tuplets = run.stage.has_tuplets;
  }
  return a;
}

enum class Edit { pitch, insert_one, delete_one, insert_many, delete_many, duplicate, move, bar_length };

class RandomEdits {
 public:
  explicit RandomEdits(unsigned seed) : rng_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  Edit pick() {
    static const Edit kinds[] = {Edit::pitch,      Edit::pitch,       Edit::insert_one,  Edit::insert_one,
                                 Edit::delete_one, Edit::insert_many, Edit::delete_many, Edit::duplicate,
                                 Edit::move,       Edit::bar_length};
    return kinds[below(static_cast<int>(std::size(kinds)))];
  }

  model::Event random_event() {
    model::Event e = eighth(fmt::format("n{}", next_id_++), below(kBars), below(2), below(8));
    if (below(10) == 0) e.tuplet = model::Tuplet{3, 2, Rational{1, 12}};
    if (below(10) == 0) e.flags.push_back("grace");
    return e;
  }

  void apply(Edit kind, model::Document& d) {
    auto& entries = model::entries_mut(d.events);
    const auto position = [&](std::size_t extra) {
      return static_cast<std::size_t>(below(static_cast<int>(entries.size() + extra)));
    };
    switch (kind) {
      case Edit::pitch:
        if (!entries.empty()) {
          model::Event& e = entries[position(0)].write();
          if (e.pitches.empty()) e.pitches.push_back(pitch::Pitch{"C", 4, {0, 1}});
          e.pitches[0].octave = 1 + below(7);
        }
        break;
      case Edit::insert_one:
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position(1)), model::SharedEvent(random_event()));
        break;
      case Edit::delete_one:
        if (!entries.empty()) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position(0)));
        break;
      case Edit::insert_many:
        for (int k = 1 + below(20); k > 0; --k)
          entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position(1)),
                         model::SharedEvent(random_event()));
        break;
      case Edit::delete_many:
        // Inserts often fail on a full grid; keep the table from running dry.
        for (int k = 1 + below(20); k > 0 && entries.size() > 24; --k)
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position(0)));
        break;
      case Edit::duplicate:
        if (!entries.empty()) {
          model::Event e = random_event();
          e.id = entries[position(0)]->id;
          entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position(1)), model::SharedEvent(std::move(e)));
        }
        break;
      case Edit::move:
        if (!entries.empty()) entries[position(0)].write().offset = *Rational::make(below(8), 8);
        break;
      case Edit::bar_length:
        d.measures[static_cast<std::size_t>(below(kBars))].duration = below(2) ? Rational{1, 1} : Rational{3, 4};
        break;
    }
  }

 private:
  std::mt19937 rng_;
  int next_id_ = 0;
};

TEST(EventsStageDifferential, CachedAnswersEqualThoseOfAThreadWithoutCache) {
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    forget_checked_events();
    RandomEdits edits(seed);
    model::Document doc = grid_score();
    bool cache_warm = false;
    int windows = 0;
    for (int step = 0; step < 400; ++step) {
      const Edit kind = edits.pick();
      model::Document candidate = doc;
      edits.apply(kind, candidate);

      const auto walks = persist::events_full_walks();
      const auto hits = persist::events_window_hits();
      const StageRun cached_run = run_stage(candidate);
      const Answer cached = answer_of(cached_run);
      Answer fresh;
      std::thread([&] { fresh = answer_of(run_stage(candidate)); }).join();

      SCOPED_TRACE(fmt::format("step {} edit {}", step, static_cast<int>(kind)));
      ASSERT_EQ(cached.message, fresh.message);
      ASSERT_EQ(cached.ids, fresh.ids);
      // An added tuplet member sets the flag; a removed one leaves it set.
      if (fresh.has_tuplets) {
        ASSERT_TRUE(cached.has_tuplets);
      }

      const bool passed = cached.message.empty();
      if (cache_warm && passed && kind == Edit::pitch) {
        EXPECT_TRUE(cached_run.stage.window_path);
        EXPECT_EQ(persist::events_full_walks(), walks);
      }
      const bool one_more_or_less = candidate.events->size() != doc.events->size();
      if (cache_warm && passed && (kind == Edit::insert_one || kind == Edit::delete_one) && one_more_or_less) {
        EXPECT_TRUE(cached_run.stage.window_path);
        EXPECT_EQ(persist::events_window_hits(), hits + 1);
        EXPECT_EQ(persist::events_full_walks(), walks);
      }
      if (cache_warm && kind == Edit::bar_length && candidate.measures != doc.measures) {
        EXPECT_EQ(persist::events_full_walks(), walks + 1);
      }
      windows += cached_run.stage.window_path ? 1 : 0;
      cache_warm = passed;
      if (passed) doc = std::move(candidate);
    }
    EXPECT_GT(windows, 50);
  }
}

}  // namespace
