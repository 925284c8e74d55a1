// Random runs of small edits judged by the gate with this thread's caches
// must be answered exactly as a new thread, whose caches are empty, answers
// them; and the window and delta paths must be taken where they should.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/model/document/fixture.h"
#include "persist/events_checked.h"
#include "persist/events_stage.h"
#include "persist/thread_caches.h"
#include "persist/ties.h"
#include "persist/validate.h"
#include "schema/contract.h"

namespace {

using rational::Rational;

// Set to true once the tie check takes its delta path (it then counts its
// runs in `persist::ties_delta_hits`); until then that counter stays 0.
constexpr bool kTieCheckTakesDeltaPath = true;

constexpr int kBars = 6;
const char* const kVoices[] = {"va", "vb"};

const schema::ContractSchema& contract() {
  static const schema::ContractSchema schema = [] {
    auto loaded = schema::ContractSchema::load();
    if (!loaded) ADD_FAILURE() << loaded.error();
    return loaded ? *loaded : schema::ContractSchema(json::Value(json::Object{}));
  }();
  return schema;
}

model::Event eighth(std::string id, int bar, int voice, int slot, int octave = 5) {
  model::Event e = document_fixture::note(std::move(id), fmt::format("m{}", bar + 1), kVoices[voice],
                                          *Rational::make(slot, 8), "C", octave);
  e.duration = Rational{1, 8};
  return e;
}

// Six bars, a voice on each staff, eighths on every other slot; in each bar
// the first two notes of the upper voice (a quarter, then an eighth) are tied, and a slur and a dynamic
// hang on the first notes.
model::Document tied_score() {
  model::Document d = document_fixture::small_score();
  d.measures.clear();
  for (int b = 0; b < kBars; ++b) d.measures.push_back(model::Measure{fmt::format("m{}", b + 1), b + 1, {1, 1}});
  d.voices = {model::Voice{"va", "s_rh"}, model::Voice{"vb", "s_lh"}};
  model::entries_mut(d.events).clear();
  for (int b = 0; b < kBars; ++b)
    for (int v = 0; v < 2; ++v)
      for (int slot = 0; slot < 8; slot += 2) {
        model::Event e = eighth(fmt::format("e{}_{}_{}", b, v, slot), b, v, slot);
        // A tie joins notes that meet: the tied first note lasts until the second.
        if (v == 0 && slot == 0) e.duration = Rational{1, 4};
        model::push(d.events, std::move(e));
      }
  d.ties.clear();
  for (int b = 0; b < kBars; ++b)
    d.ties.push_back(model::Tie{fmt::format("t{}", b), fmt::format("e{}_0_0", b), fmt::format("e{}_0_2", b)});
  d.slurs = {model::Slur{"sl", "e0_1_0", "e0_1_2"}};
  d.dynamics = {model::DynamicMark{"dyn", "mf", "e0_0_0"}};
  return d;
}

enum class Edit {
  pitch,
  insert_one,
  delete_one,
  insert_many,
  delete_many,
  tie_add,
  tie_remove,
  tie_retarget,
  bar_length,
  add_bar,
  revision,
  fault,
  repair,
};

const char* name_of(Edit e) {
  static const char* const names[] = {"pitch",  "insert_one",   "delete_one", "insert_many", "delete_many",
                                      "tie_add", "tie_remove",  "tie_retarget", "bar_length", "add_bar",
                                      "revision", "fault",      "repair"};
  return names[static_cast<int>(e)];
}

class RandomEdits {
 public:
  explicit RandomEdits(unsigned seed) : rng_(seed) {}

  Edit pick(bool fault_pending) {
    static const Edit kinds[] = {Edit::pitch,       Edit::pitch,      Edit::pitch,       Edit::insert_one,
                                 Edit::insert_one,  Edit::delete_one, Edit::delete_one,  Edit::insert_many,
                                 Edit::delete_many, Edit::tie_add,    Edit::tie_remove,  Edit::tie_retarget,
                                 Edit::bar_length,  Edit::add_bar,    Edit::revision,    Edit::fault};
    // A fault is repaired a few edits later.
    if (fault_pending && below(4) == 0) return Edit::repair;
    const Edit kind = kinds[below(static_cast<int>(std::size(kinds)))];
    return kind == Edit::fault && fault_pending ? Edit::pitch : kind;
  }

  // Changes `d` as the edit says. A fault stays in the document until the
  // repair that `repair_` then holds.
  void apply(Edit kind, model::Document& d) {
    auto& events = model::entries_mut(d.events);
    const auto any = [&](std::size_t extra) {
      return static_cast<std::size_t>(below(static_cast<int>(events.size() + extra)));
    };
    switch (kind) {
      case Edit::pitch:
        if (!events.empty()) {
          model::Event& e = events[any(0)].write();
          if (e.pitches.empty()) e.pitches.push_back(pitch::Pitch{"C", 5, {0, 1}});
          e.pitches[0].octave = 4 + below(3);
        }
        break;
      case Edit::insert_one:
        events.insert(events.begin() + static_cast<std::ptrdiff_t>(any(1)), model::SharedEvent(random_event(d)));
        break;
      case Edit::delete_one:
        if (!events.empty()) events.erase(events.begin() + static_cast<std::ptrdiff_t>(any(0)));
        break;
      case Edit::insert_many: {
        // Distinct free slots of the starting grid that fit a 3/4 bar too:
        // often a clean insert too large for the window.
        const auto taken = [&](int b, int v, int s) {
          return std::ranges::any_of(events, [&](const model::SharedEvent& e) {
            return e->measure_id == fmt::format("m{}", b + 1) && e->voice_id == kVoices[v] &&
                   e->offset == *Rational::make(s, 8);
          });
        };
        std::vector<std::tuple<int, int, int>> slots;
        for (int b = 0; b < bars(d); ++b)
          for (int v = 0; v < 2; ++v)
            for (int s = 1; s < 6; s += 2)
              if (!taken(b, v, s)) slots.emplace_back(b, v, s);
        std::shuffle(slots.begin(), slots.end(), rng_);
        const int k = std::min(static_cast<int>(slots.size()), 14 + below(8));
        for (int i = 0; i < k; ++i) {
          const auto [b, v, s] = slots[static_cast<std::size_t>(i)];
          events.insert(events.begin() + static_cast<std::ptrdiff_t>(any(1)),
                        model::SharedEvent(eighth(fmt::format("n{}", next_id_++), b, v, s)));
        }
        break;
      }
      case Edit::delete_many:
        for (int k = 14 + below(8); k > 0 && events.size() > 24; --k)
          events.erase(events.begin() + static_cast<std::ptrdiff_t>(any(0)));
        break;
      case Edit::tie_add:
        if (events.size() > 1) {
          const std::size_t at = any(0) % (events.size() - 1);
          d.ties.push_back(model::Tie{fmt::format("tn{}", next_id_++), events[at]->id, events[at + 1]->id});
        }
        break;
      case Edit::tie_remove:
        if (!d.ties.empty()) d.ties.erase(d.ties.begin() + below(static_cast<int>(d.ties.size())));
        break;
      case Edit::tie_retarget:
        if (!d.ties.empty() && !events.empty())
          d.ties[static_cast<std::size_t>(below(static_cast<int>(d.ties.size())))].to_event = events[any(0)]->id;
        break;
      case Edit::bar_length:
        d.measures[static_cast<std::size_t>(below(static_cast<int>(d.measures.size())))].duration =
            below(2) ? Rational{1, 1} : Rational{3, 4};
        break;
      case Edit::add_bar:
        d.measures.push_back(model::Measure{fmt::format("m{}", bars(d) + 1), bars(d) + 1, {1, 1}});
        break;
      case Edit::revision:
        d.revision += 1 + static_cast<std::uint64_t>(below(3));
        break;
      case Edit::fault:
        introduce_fault(d);
        break;
      case Edit::repair:
        if (repair_) std::exchange(repair_, nullptr)(d);
        break;
    }
  }

  bool fault_pending() const { return static_cast<bool>(repair_); }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  static int bars(const model::Document& d) { return static_cast<int>(d.measures.size()); }

  model::Event random_event(const model::Document& d) {
    model::Event e = eighth(fmt::format("n{}", next_id_++), below(bars(d)), below(2), below(8), 4 + below(3));
    if (below(10) == 0) e.flags.push_back("grace");
    return e;
  }

  void introduce_fault(model::Document& d) {
    switch (below(5)) {
      case 0:  // a marking anchored nowhere, late in the step order
        if (!d.dynamics.empty()) {
          repair_ = [was = d.dynamics[0].anchor_event_id](model::Document& r) {
            if (!r.dynamics.empty()) r.dynamics[0].anchor_event_id = was;
          };
          d.dynamics[0].anchor_event_id = "gone";
        }
        break;
      case 1: {  // a bar the schema refuses, in the slice without events
        const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(d.measures.size())));
        repair_ = [at, was = d.measures[at].duration](model::Document& r) { r.measures[at].duration = was; };
        d.measures[at].duration = Rational{1, 0};
        break;
      }
      case 2: {  // an event stretched over its neighbours or its bar end
        auto& events = model::entries_mut(d.events);
        if (events.empty()) break;
        const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(events.size())));
        const std::string id = events[at]->id;
        repair_ = [id, was = events[at]->duration](model::Document& r) {
          if (model::Event* e = r.event_mut(id)) e->duration = was;
        };
        events[at].write().duration = Rational{1, 1};
        break;
      }
      case 3: {  // an event the schema refuses, amid untouched ones
        auto& events = model::entries_mut(d.events);
        if (events.empty()) break;
        const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(events.size())));
        const std::string id = events[at]->id;
        repair_ = [id, was = events[at]->offset](model::Document& r) {
          if (model::Event* e = r.event_mut(id)) e->offset = was;
        };
        events[at].write().offset = Rational{0, 0};
        break;
      }
      default:  // a voice whose staff is gone, the last but one step
        repair_ = [was = d.voices[1].staff_id](model::Document& r) { r.voices[1].staff_id = was; };
        d.voices[1].staff_id = "nowhere";
        break;
    }
  }

  std::mt19937 rng_;
  int next_id_ = 0;
  std::function<void(model::Document&)> repair_;
};

std::string text_of(const persist::Check& r) { return r ? "ok" : r.error(); }
std::string text_of(const std::expected<bool, std::string>& r) {
  return r ? (*r ? "clean" : "not clean") : r.error();
}

// The answers of a thread whose caches are all empty.
std::string fresh_cached(const model::Document& candidate) {
  std::string answer;
  std::thread([&] {
    document_fixture::empty_style_store();
    answer = text_of(persist::validate_candidate_cached(candidate, contract()));
  }).join();
  return answer;
}
std::string fresh_delta(const model::Document& base, const model::Document& candidate) {
  std::string answer;
  std::thread([&] {
    document_fixture::empty_style_store();
    answer = text_of(persist::validate_candidate_delta(base, candidate, contract()));
  }).join();
  return answer;
}

struct Counters {
  std::uint64_t window_hits = persist::events_window_hits();
  std::uint64_t full_walks = persist::events_full_walks();
  std::uint64_t tie_deltas = persist::ties_delta_hits();
};

TEST(GateCacheDifferential, CachedAnswersEqualThoseOfAThreadWithoutCaches) {
  for (const unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    persist::clear_thread_caches();
    RandomEdits edits(seed);
    model::Document doc = tied_score();
    ASSERT_EQ(text_of(persist::validate_candidate_cached(doc, contract())), "ok");
    bool warm = true;
    int failures = 0, window_steps = 0, full_steps = 0;
    for (int step = 0; step < 300; ++step) {
      const Edit kind = edits.pick(edits.fault_pending());
      model::Document candidate = doc;
      edits.apply(kind, candidate);
      SCOPED_TRACE(fmt::format("step {} edit {}", step, name_of(kind)));

      // Half the steps go through the delta first, as the dispatcher does.
      const bool delta_first = step % 2 == 1;
      const Counters before;
      std::string cached, delta;
      if (delta_first) {
        delta = text_of(persist::validate_candidate_delta(doc, candidate, contract()));
        cached = text_of(persist::validate_candidate_cached(candidate, contract()));
      } else {
        cached = text_of(persist::validate_candidate_cached(candidate, contract()));
        delta = text_of(persist::validate_candidate_delta(doc, candidate, contract()));
      }
      const std::uint64_t window_hits = persist::events_window_hits() - before.window_hits;
      const std::uint64_t full_walks = persist::events_full_walks() - before.full_walks;
      const std::uint64_t tie_deltas = persist::ties_delta_hits() - before.tie_deltas;

      ASSERT_EQ(cached, fresh_cached(candidate));
      ASSERT_EQ(delta, fresh_delta(doc, candidate));

      const bool passed = cached == "ok";
      const bool same_bars = candidate.measures == doc.measures && candidate.voices == doc.voices;
      if (warm && passed && same_bars) {
        const long size_change = static_cast<long>(candidate.events->size()) - static_cast<long>(doc.events->size());
        if (kind == Edit::pitch || kind == Edit::tie_add || kind == Edit::revision) {
          EXPECT_EQ(full_walks, 0u);
          EXPECT_EQ(window_hits, 0u);
        }
        if ((kind == Edit::insert_one && size_change == 1) || (kind == Edit::delete_one && size_change == -1)) {
          EXPECT_EQ(full_walks, 0u);
          EXPECT_EQ(window_hits, 1u);
        }
        if (kind == Edit::insert_many && size_change > 16) EXPECT_EQ(full_walks, 1u);
        // A window edit that leaves every tie-related table alone is checked
        // by the tie stage around the touched events only.
        if (kTieCheckTakesDeltaPath && kind == Edit::pitch && !doc.ties.empty()) EXPECT_EQ(tie_deltas, 1u);
      }
      if (!kTieCheckTakesDeltaPath) EXPECT_EQ(tie_deltas, 0u);
      window_steps += window_hits > 0 ? 1 : 0;
      full_steps += full_walks > 0 ? 1 : 0;
      failures += passed ? 0 : 1;

      // A fault is kept, like a document read from a store, until repaired.
      if (passed || kind == Edit::fault) {
        doc = std::move(candidate);
        warm = passed;
      } else {
        // The next command starts from the document, checked last on this thread.
        warm = persist::validate_candidate_cached(doc, contract()).has_value();
      }
    }
    EXPECT_GT(window_steps, 20);
    EXPECT_GT(full_steps, 5);
    EXPECT_GT(failures, 20);
    EXPECT_LT(failures, 250);
  }
}

// After the caches are cleared the next check walks every event again, as
// on a new thread; a check of the same document then reuses them.
TEST(GateCacheDifferential, ClearingTheCachesForcesTheFullPath) {
  const model::Document doc = tied_score();
  ASSERT_TRUE(persist::validate_candidate_cached(doc, contract()));
  const std::uint64_t walks = persist::events_full_walks();
  ASSERT_TRUE(persist::validate_candidate_cached(doc, contract()));
  EXPECT_EQ(persist::events_full_walks(), walks);
  persist::clear_thread_caches();
  ASSERT_TRUE(persist::validate_candidate_cached(doc, contract()));
  EXPECT_EQ(persist::events_full_walks(), walks + 1);
}

}  // namespace
