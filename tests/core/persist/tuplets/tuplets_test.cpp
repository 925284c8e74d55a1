// Tuplet relations against their members' records, in the order the rules
// run: each case breaks one thing in a valid score and expects its message.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persist/tuplets.h"

namespace {

using rational::Rational;

Rational r(int n, int d = 1) { return Rational{n, d}; }

model::Event& add(model::Document& doc, std::string id, std::string measure, Rational offset, Rational duration,
                  std::string voice = "v1") {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = duration;
  e.kind = "note";
  model::push(doc.events, std::move(e));
  return doc.events.write().back().write();
}

void record(model::Document& doc, const std::string& id, std::uint16_t actual, std::uint16_t normal, Rational unit) {
  doc.event_mut(id)->tuplet = model::Tuplet{actual, normal, unit};
}

model::Document two_bars() {
  model::Document doc;
  doc.measures = {model::Measure{"m1", 1, r(1)}, model::Measure{"m2", 2, r(1)}};
  return doc;
}

// Three eighths in the time of two at the start of m1 (a, b, c), and a
// quarter (q) after them.
model::Document triplet() {
  model::Document doc = two_bars();
  add(doc, "a", "m1", r(0), r(1, 12));
  add(doc, "b", "m1", r(1, 12), r(1, 12));
  add(doc, "c", "m1", r(1, 6), r(1, 12));
  add(doc, "q", "m1", r(1, 4), r(1, 4));
  for (const char* id : {"a", "b", "c"}) record(doc, id, 3, 2, r(1, 8));
  doc.tuplets.push_back(model::TupletRelation{{"a", "b", "c"}, 3, 2});
  return doc;
}

// A 3:2 (i1..i3) inside a 5:4 over sixteenths: the inner members last
// 1/16 × 8/15 and the outer ones (o4..o6) 1/16 × 4/5.
model::Document nested() {
  model::Document doc = two_bars();
  const Rational offsets[] = {r(0), r(1, 30), r(1, 15), r(1, 10), r(3, 20), r(1, 5)};
  const char* ids[] = {"i1", "i2", "i3", "o4", "o5", "o6"};
  for (int k = 0; k < 6; ++k) {
    const bool inner = k < 3;
    add(doc, ids[k], "m1", offsets[k], inner ? r(1, 30) : r(1, 20));
    record(doc, ids[k], inner ? 15 : 5, inner ? 8 : 4, r(1, 16));
  }
  doc.tuplets.push_back(model::TupletRelation{{"i1", "i2", "i3", "o4", "o5", "o6"}, 5, 4});
  doc.tuplets.push_back(model::TupletRelation{{"i1", "i2", "i3"}, 3, 2});
  return doc;
}

// A triplet of halves that starts in m1 and ends in m2, marked authored.
model::Document across_barline() {
  model::Document doc = two_bars();
  add(doc, "x", "m1", r(2, 3), r(1, 3));
  add(doc, "y", "m2", r(0), r(1, 3));
  add(doc, "z", "m2", r(1, 3), r(1, 3));
  for (const char* id : {"x", "y", "z"}) record(doc, id, 3, 2, r(1, 2));
  doc.tuplets.push_back(model::TupletRelation{{"x", "y", "z"}, 3, 2});
  doc.authored_exceptions.push_back(model::AuthoredException{"ax", "tuplet", {"x", "y", "z"}, 3, 2, true});
  return doc;
}

// Beside the triplet, a second timing track of 3/4 bars (n1, n2) with an
// authored triplet of quarters crossing its barline.
model::Document two_tracks() {
  model::Document doc = across_barline();
  doc.measures.push_back({"n1", 1, r(3, 4)});
  doc.measures.push_back({"n2", 2, r(3, 4)});
  doc.timing_tracks = {{"t1", {"s1"}, {"m1", "m2"}}, {"t2", {"s2"}, {"n1", "n2"}}};
  add(doc, "w1", "n1", r(1, 2), r(1, 4), "v2");
  add(doc, "w2", "n2", r(0), r(1, 4), "v2");
  add(doc, "w3", "n2", r(1, 4), r(1, 4), "v2");
  for (const char* id : {"w1", "w2", "w3"}) record(doc, id, 3, 2, r(3, 8));
  doc.tuplets.push_back(model::TupletRelation{{"w1", "w2", "w3"}, 3, 2});
  doc.authored_exceptions.push_back(model::AuthoredException{"aw", "tuplet", {"w1", "w2", "w3"}, 3, 2, true});
  return doc;
}

std::string outcome(const model::Document& doc) {
  persist::IdSet ids;
  for (const auto& e : *doc.events) ids.insert(e->id);
  const auto given = persist::validate_tuplets_in(doc, ids);
  const auto built = persist::validate_tuplets(doc);
  EXPECT_EQ(given, built);
  return built ? "ok" : built.error();
}

struct Case {
  const char* name;
  std::function<model::Document()> base;
  std::function<void(model::Document&)> change;
  const char* expected;
};

void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    model::Document doc = c.base();
    c.change(doc);
    EXPECT_EQ(outcome(doc), c.expected) << c.name;
  }
}

auto nothing = [](model::Document&) {};

TEST(ValidateTuplets, RelationShapeAndTiming) {
  run({
      {"valid triplet", triplet, nothing, "ok"},
      {"document without tuplets", two_bars, nothing, "ok"},
      {"actual 1", triplet, [](auto& d) { d.tuplets[0].actual = 1; }, "tuplet ratio must be within 2..=32"},
      {"normal 33", triplet, [](auto& d) { d.tuplets[0].normal = 33; }, "tuplet ratio must be within 2..=32"},
      {"ratio 32:2 passes",
       triplet,
       [](auto& d) {
         d.tuplets[0].actual = 32;
         for (const char* id : {"a", "b", "c"}) record(d, id, 32, 2, r(4, 3));
       },
       "ok"},
      {"ratio 2:32 passes",
       triplet,
       [](auto& d) {
         d.tuplets[0] = {{"a", "b", "c"}, 2, 32};
         for (const char* id : {"a", "b", "c"}) record(d, id, 2, 32, r(1, 192));
       },
       "ok"},
      {"last member a full eighth", triplet, [](auto& d) { d.event_mut("c")->duration = r(1, 8); },
       "tuplet member c written duration is stale"},
      {"gap before the last member", triplet, [](auto& d) { d.event_mut("c")->offset = r(1, 4); },
       "tuplet members must form one contiguous span"},
      {"members overlap", triplet, [](auto& d) { d.event_mut("b")->duration = r(1, 6); },
       "tuplet members must form one contiguous span"},
      {"listed out of time order", triplet, [](auto& d) { d.tuplets[0].event_ids = {"b", "a", "c"}; },
       "tuplet members must be in chronological order"},
      {"grace member", triplet, [](auto& d) { d.event_mut("b")->flags.push_back("grace"); },
       "tuplet members must share one measure and voice"},
      {"member in another voice", triplet, [](auto& d) { d.event_mut("c")->voice_id = "v2"; },
       "tuplet members must share one measure and voice"},
      {"member in another measure", triplet, [](auto& d) { d.event_mut("c")->measure_id = "m2"; },
       "tuplet members must share one measure and voice"},
      {"record without relation", triplet, [](auto& d) { record(d, "q", 3, 2, r(1, 8)); },
       "tuplet member q has no relation"},
      {"listed event without record is not tested", triplet, [](auto& d) { d.event_mut("a")->tuplet.reset(); }, "ok"},
      {"record with normal 0", triplet, [](auto& d) { record(d, "b", 3, 0, r(1, 8)); },
       "tuplet member b has invalid cumulative timing"},
      {"stale record", triplet, [](auto& d) { record(d, "b", 5, 4, r(1, 8)); },
       "tuplet member b has stale cumulative timing"},
      {"equal fraction is not stale", triplet, [](auto& d) { record(d, "b", 6, 4, r(1, 8)); }, "ok"},
      {"unit with denominator 0", triplet, [](auto& d) { record(d, "b", 3, 2, r(1, 0)); },
       "tuplet member b timing overflows"},
  });
}

TEST(ValidateTuplets, NestedTuplets) {
  run({
      {"3:2 inside 5:4", nested, nothing, "ok"},
      {"inner record as an equal fraction", nested, [](auto& d) { record(d, "i2", 30, 16, r(1, 16)); }, "ok"},
      {"inner record of its own level only", nested, [](auto& d) { record(d, "i1", 3, 2, r(1, 16)); },
       "tuplet member i1 has stale cumulative timing"},
      {"inner duration of its own level only", nested, [](auto& d) { d.event_mut("i3")->duration = r(1, 24); },
       "tuplet members must form one contiguous span"},
      {"inner listed first in the table", nested,
       [](auto& d) { std::swap(d.tuplets[0], d.tuplets[1]); }, "ok"},
  });
}

TEST(ValidateTuplets, MemberSetsAndAnchorGroups) {
  auto abcd = [] {
    model::Document d = triplet();
    record(d, "q", 3, 2, r(1, 8));
    return d;
  };
  run({
      {"overlapping sets", abcd, [](auto& d) { d.tuplets.push_back({{"c", "q"}, 3, 2}); },
       "tuplet relations must be disjoint or nested"},
      {"overlap found even when the smaller comes first", abcd,
       [](auto& d) { d.tuplets.insert(d.tuplets.begin(), model::TupletRelation{{"c", "q"}, 3, 2}); },
       "tuplet relations must be disjoint or nested"},
      {"nested sets pass the nesting rule", triplet, [](auto& d) { d.tuplets.push_back({{"a", "b"}, 3, 2}); },
       "tuplet member a has stale cumulative timing"},
      {"same set in another order", triplet, [](auto& d) { d.tuplets.push_back({{"b", "a", "c"}, 5, 4}); },
       "duplicate tuplet relations share one member set"},
      {"beam group lists an event twice", triplet,
       [](auto& d) { d.beam_groups.push_back({"bg", {"a", "a"}, "auto"}); },
       "rhythmic group has missing or duplicate event anchors"},
      {"beam group names no event", triplet, [](auto& d) { d.beam_groups.push_back({"bg", {"a", "zz"}, "auto"}); },
       "rhythmic group has missing or duplicate event anchors"},
      {"empty beam group", triplet, [](auto& d) { d.beam_groups.push_back({"bg", {}, "auto"}); },
       "rhythmic group has missing or duplicate event anchors"},
      {"empty relation", triplet, [](auto& d) { d.tuplets.push_back({{}, 3, 2}); },
       "rhythmic group has missing or duplicate event anchors"},
      {"relation names no event", triplet, [](auto& d) { d.tuplets[0].event_ids.push_back("zz"); },
       "rhythmic group has missing or duplicate event anchors"},
      {"relations but no events", triplet, [](auto& d) { d.events = model::EventsTable{}; },
       "rhythmic group has missing or duplicate event anchors"},
      {"member in a missing measure", triplet, [](auto& d) { d.event_mut("b")->measure_id = "ghost"; },
       "tuplet member b refers to a missing measure"},
  });
}

TEST(ValidateTuplets, AuthoredExceptions) {
  run({
      {"authored triplet across the barline", across_barline, nothing, "ok"},
      {"not authored across the barline", across_barline, [](auto& d) { d.authored_exceptions.clear(); },
       "tuplet members must share one measure and voice"},
      {"flag not set", across_barline, [](auto& d) { d.authored_exceptions[0].authored_exception = false; },
       "invalid authored tuplet exception"},
      {"another kind", across_barline, [](auto& d) { d.authored_exceptions[0].kind = "beam"; },
       "invalid authored tuplet exception"},
      {"counts out of range", across_barline, [](auto& d) { d.authored_exceptions[0].normal = 33; },
       "invalid authored tuplet exception"},
      {"names no event", across_barline, [](auto& d) { d.authored_exceptions[0].event_ids.push_back("zz"); },
       "invalid authored tuplet exception"},
      {"members in another order", across_barline,
       [](auto& d) { d.authored_exceptions[0].event_ids = {"y", "x", "z"}; },
       "authored tuplet exception has no matching relation"},
      {"other counts", across_barline,
       [](auto& d) {
         d.authored_exceptions[0].actual = 5;
         d.authored_exceptions[0].normal = 4;
       },
       "authored tuplet exception has no matching relation"},
      {"empty id", across_barline, [](auto& d) { d.authored_exceptions[0].id.clear(); },
       "authored exception has a missing or duplicate id"},
      {"duplicate id", across_barline,
       [](auto& d) { d.authored_exceptions.push_back(d.authored_exceptions[0]); },
       "authored exception has a missing or duplicate id"},
      {"members in bar order", across_barline, [](auto& d) { d.tuplets[0].event_ids = {"y", "x", "z"}; },
       "authored tuplet exception has no matching relation"},
      {"out of bar order with a matching exception", across_barline,
       [](auto& d) {
         d.tuplets[0].event_ids = {"y", "x", "z"};
         d.authored_exceptions[0].event_ids = {"y", "x", "z"};
       },
       "tuplet members must be in chronological order"},
      {"gap at the barline", across_barline, [](auto& d) { d.event_mut("x")->offset = r(1, 2); },
       "tuplet members must form one contiguous span"},
      {"first measure on no timing track", across_barline,
       [](auto& d) { d.timing_tracks.push_back({"t1", {"s1"}, {"m2"}}); },
       "invalid authored tuplet timeline: MissingTarget(\"measure m1\")"},
      {"bar of zero length", across_barline, [](auto& d) { d.measures.push_back({"m0", 0, r(0)}); },
       "invalid authored tuplet timeline: InvalidFragment(\"invalid measure duration m0\")"},
      {"member past its bar", across_barline, [](auto& d) { d.event_mut("z")->offset = r(3, 4); },
       "invalid authored tuplet member: InvalidFragment(\"event z exceeds its measure\")"},
      {"authored tuplets on two timing tracks", two_tracks, nothing, "ok"},
      {"gap on the second track", two_tracks, [](auto& d) { d.event_mut("w2")->offset = r(1, 4); },
       "tuplet members must form one contiguous span"},
      {"second track names a missing measure", two_tracks,
       [](auto& d) { d.timing_tracks[1].measure_ids.push_back("gone"); },
       "invalid authored tuplet timeline: MissingTarget(\"measure gone\")"},
      {"member of zero duration", across_barline, [](auto& d) { d.event_mut("y")->duration = r(0); },
       "invalid authored tuplet member: InvalidFragment(\"invalid event timing y\")"},
  });
}

TEST(ValidateTuplets, RulesRunInOrder) {
  run({
      {"missing measure before a broken beam group", triplet,
       [](auto& d) {
         d.event_mut("a")->measure_id = "ghost";
         d.beam_groups.push_back({"bg", {}, "auto"});
       },
       "tuplet member a refers to a missing measure"},
      {"beam group before the exceptions", across_barline,
       [](auto& d) {
         d.beam_groups.push_back({"bg", {"x", "x"}, "auto"});
         d.authored_exceptions[0].id.clear();
       },
       "rhythmic group has missing or duplicate event anchors"},
      {"exceptions before nesting", across_barline,
       [](auto& d) {
         d.authored_exceptions[0].kind = "beam";
         add(d, "w", "m2", r(2, 3), r(1, 3));
         d.tuplets.push_back({{"z", "w"}, 3, 2});
       },
       "invalid authored tuplet exception"},
      {"nesting before the ratio", triplet,
       [](auto& d) {
         d.tuplets[0].actual = 40;
         d.tuplets.push_back({{"c", "q"}, 3, 2});
       },
       "tuplet relations must be disjoint or nested"},
      {"ratio before a grace member", triplet,
       [](auto& d) {
         d.tuplets[0].actual = 33;
         d.event_mut("a")->flags.push_back("grace");
       },
       "tuplet ratio must be within 2..=32"},
      {"relations before the records", triplet,
       [](auto& d) {
         d.event_mut("c")->offset = r(1, 4);
         record(d, "q", 3, 2, r(1, 8));
       },
       "tuplet members must form one contiguous span"},
  });
}

TEST(ValidateTuplets, EventIdsComeFromTheCaller) {
  const model::Document doc = triplet();
  EXPECT_EQ(persist::validate_tuplets_in(doc, persist::IdSet{}).error(),
            "rhythmic group has missing or duplicate event anchors");
  // A set that names an id no event has: the relation's own lookup catches it.
  model::Document missing = triplet();
  missing.events.write().erase(missing.events.write().begin() + 1);
  const persist::IdSet stale = {"a", "b", "c", "q"};
  EXPECT_EQ(persist::validate_tuplets_in(missing, stale).error(), "tuplet anchor b is missing");
}

// k nested relations of 31:2 over the members e0..e(k-1); the innermost lies
// in every one of them.
model::Document deep_nesting(int levels) {
  model::Document doc = two_bars();
  for (int i = 0; i < levels; ++i) add(doc, "e" + std::to_string(i), "m1", r(i, 64), r(1, 64));
  for (int k = levels; k >= 1; --k) {
    model::TupletRelation relation{{}, 31, 2};
    for (int i = 0; i < k; ++i) relation.event_ids.push_back("e" + std::to_string(i));
    doc.tuplets.push_back(relation);
  }
  return doc;
}

TEST(ValidateTuplets, HostileValuesFailWithTheirMessage) {
  // 31^26 leaves 128 bits: the product must fail, not wrap.
  EXPECT_EQ(outcome(deep_nesting(30)), "tuplet ratio overflow");
  EXPECT_EQ(outcome(deep_nesting(25)), "ok");
  // 31^7 fits 128 bits but not a rational.
  model::Document seven = deep_nesting(7);
  record(seven, "e0", 3, 2, r(1, 8));
  EXPECT_EQ(outcome(seven), "tuplet member e0 has invalid relation timing");

  run({
      {"end of the span overflows", triplet,
       [](auto& d) {
         d.event_mut("c")->offset = r(1, INT32_MAX);
         d.event_mut("b")->offset = r(1, INT32_MAX);
         d.event_mut("a")->offset = r(1, INT32_MAX);
         d.event_mut("a")->duration = r(0);
         d.event_mut("b")->duration = r(0);
         d.event_mut("c")->duration = r(1, INT32_MAX - 1);
       },
       "tuplet timing overflow"},
      {"member with denominator 0", triplet, [](auto& d) { d.event_mut("a")->duration = r(1, 0); },
       "tuplet timing overflow"},
      {"written duration does not fit", triplet,
       [](auto& d) {
         record(d, "c", 3, 2, r(INT32_MAX));
       },
       "tuplet member c timing overflows"},
  });
}

TEST(ValidateTuplets, ManyMembersSharingOneId) {
  model::Document doc = triplet();
  for (int i = 0; i < 200000; ++i) add(doc, "b", "m2", r(0), r(1, 4));
  doc.beam_groups.push_back({"bg", {"b", "b"}, "auto"});
  EXPECT_EQ(outcome(doc), "rhythmic group has missing or duplicate event anchors");
  doc.beam_groups.clear();
  EXPECT_EQ(outcome(doc), "ok");
}

}  // namespace
