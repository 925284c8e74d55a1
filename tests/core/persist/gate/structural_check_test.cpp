// The structural check answers with the first fault in step order.

#include <functional>
#include <string>
#include <vector>

#include "gate_fixture.h"
#include "model/visual_only_xml.h"

namespace {

using namespace gate_fixture;
using model::Document;

struct Case {
  std::string name;
  std::function<void(Document&)> fault;
  std::string message;  // empty: the document passes
};

model::Event& ev(Document& d, std::string_view id) { return *d.event_mut(id); }

json::Value promise(std::string_view id, std::string_view kind, std::string_view relation) {
  return parse(fmt::format(R"({{"id":"{}","kind":"{}","scope":{{"kind":"document"}},"owner":{{"kind":"document"}},)"
                           R"("relation":{},"created_revision":0}})",
                           id, kind, relation));
}

constexpr std::string_view kPitchRelation = R"({"relation":"pitch","expected":[{"event_id":"e10","pitches":[]}]})";
constexpr std::string_view kRhythmRelation = R"({"relation":"rhythm","expected":[]})";

model::Tremolo tremolo(std::string id, std::string kind, std::string pair) {
  return model::Tremolo{std::move(id), std::move(kind), 3, "e10", std::move(pair)};
}

model::AccidentalDisplay display(std::string id, std::string event, std::uint64_t pitch_index) {
  model::AccidentalDisplay a;
  a.id = std::move(id);
  a.event_id = std::move(event);
  a.pitch_index = pitch_index;
  return a;
}

std::vector<Case> cases() {
  return {
      {"clean score", [](Document&) {}, ""},
      {"empty bar identity", [](Document& d) { d.measures[0].id = ""; }, R"(empty or duplicate bar identity "")"},
      {"repeated bar identity", [](Document& d) { d.measures[2].id = "m1"; },
       R"(empty or duplicate bar identity "m1")"},
      {"equal orders of bars no track lists", [](Document& d) { d.measures[1].order = 1; },
       "duplicate measure order 1"},
      {"equal orders of bars in different timing tracks",
       [](Document& d) {
         model::Measure m4{"m4", 1, Rational{1, 1}};
         d.measures.push_back(m4);
         d.timing_tracks.push_back(model::TimingTrack{"tr_a", {"s_rh"}, {"m1", "m2", "m3"}});
         d.timing_tracks.push_back(model::TimingTrack{"tr_b", {"s_lh"}, {"m4"}});
         std::erase_if(model::entries_mut(d.events), [](const model::SharedEvent& e) { return e->voice_id == "v_lh"; });
         d.glissandos.push_back(model::GlissandoLine{"gl1", "swoop", "e10", "e11", "wavy"});
       },
       "glissando gl1 has an unknown kind swoop"},
      {"repeated voice", [](Document& d) { d.voices[1].id = "v_rh"; }, R"(empty or duplicate voice identity "v_rh")"},
      {"repeated staff", [](Document& d) { d.staffs[1].id = "s_rh"; }, R"(empty or duplicate staff identity "s_rh")"},
      {"repeated player", [](Document& d) { d.assignments.push_back(d.assignments[0]); },
       R"(empty or duplicate player identity "a_piano")"},
      {"repeated event", [](Document& d) { ev(d, "e11").id = "e10"; }, R"(empty or duplicate event identity "e10")"},
      {"event in a missing voice", [](Document& d) { ev(d, "e11").voice_id = "v_gone"; },
       "event e11 refers to a missing bar or voice"},
      {"event in a missing bar", [](Document& d) { ev(d, "e11").measure_id = "m9"; },
       "event e11 refers to a missing bar or voice"},
      {"tuplet record with a zero count",
       [](Document& d) {
         ev(d, "e11").tuplet = model::Tuplet{3, 0, Rational{1, 8}};
       },
       "event e11 has an invalid tuplet timing record"},
      {"tuplet record with a zero unit",
       [](Document& d) {
         ev(d, "e11").tuplet = model::Tuplet{3, 2, Rational{0, 1}};
       },
       "event e11 has an invalid tuplet timing record"},
      {"chord symbol past its event's end",
       [](Document& d) {
         model::ChordSymbol c;
         c.id = "ch1";
         c.anchor = model::Anchor{"e10", "start"};
         c.text = "C";
         c.offset = Rational{1, 2};
         d.chords.push_back(c);
       },
       "chord symbol ch1 lies outside its event e10"},
      {"note ending exactly at the bar end",
       [](Document& d) {
         ev(d, "r1").duration = Rational{1, 4};
       },
       ""},
      {"note ending after the bar end",
       [](Document& d) {
         ev(d, "r1").duration = Rational{1, 2};
       },
       "event r1 exceeds its bar duration"},
      {"negative offset",
       [](Document& d) {
         ev(d, "l1").offset = Rational{-1, 4};
       },
       "event l1 exceeds its bar duration"},
      {"zero duration",
       [](Document& d) {
         ev(d, "l1").duration = Rational{0, 1};
       },
       "event l1 exceeds its bar duration"},
      // The grace rules of a later step want a grace record; the glissando
      // fault before them shows that bar fit and overlap let the grace pass.
      {"grace at the bar end takes no time",
       [](Document& d) {
         model::Event g = note("g1", "m1", "v_lh", Rational{1, 1});
         g.flags.push_back("grace");
         model::push(d.events, g);
         model::Event g2 = note("g2", "m1", "v_lh", Rational{0, 1});
         g2.flags.push_back("grace");
         model::push(d.events, g2);
         d.glissandos.push_back(model::GlissandoLine{"gl1", "swoop", "e10", "e11", "wavy"});
       },
       "glissando gl1 has an unknown kind swoop"},
      {"end that overflows",
       [](Document& d) {
         ev(d, "l1").offset = Rational{2147483647, 1};
       },
       "event l1 time overflows"},
      {"second note starting inside the first",
       [](Document& d) {
         ev(d, "e11").offset = Rational{1, 8};
       },
       "events e10 and e11 overlap in one voice"},
      {"second note starting at the first's end",
       [](Document& d) {
         ev(d, "l1").duration = Rational{1, 2};
       },
       ""},
      {"tie to itself", [](Document& d) { d.ties[0].to_event = "e10"; },
       "relation t1 has a missing or identical event anchor"},
      {"slur to a missing event", [](Document& d) { d.slurs[0].to_event = "gone"; },
       "relation sl1 has a missing or identical event anchor"},
      {"glissando from a missing event",
       [](Document& d) {
         d.glissandos.push_back(model::GlissandoLine{"gl1", "slide", "gone", "e11", "wavy"});
       },
       "relation gl1 has a missing or identical event anchor"},
      {"repeated promise",
       [](Document& d) {
         d.promises.push_back(promise("pr1", "pitch_preservation", kPitchRelation));
         d.promises.push_back(promise("pr1", "pitch_preservation", kPitchRelation));
       },
       R"(empty or duplicate promise identity "pr1")"},
      {"promise kind against its relation",
       [](Document& d) { d.promises.push_back(promise("pr1", "pitch_preservation", kRhythmRelation)); },
       "promise pr1 declares kind pitch_preservation but its relation is rhythm_preservation"},
      {"glissando of unknown kind",
       [](Document& d) {
         d.glissandos.push_back(model::GlissandoLine{"gl1", "swoop", "e10", "e11", "wavy"});
       },
       "glissando gl1 has an unknown kind swoop"},
      {"glissando of unknown line style",
       [](Document& d) {
         d.glissandos.push_back(model::GlissandoLine{"gl1", "slide", "e10", "e11", "dotted"});
       },
       "glissando gl1 has an unknown line style dotted"},
      {"arpeggio of unknown direction",
       [](Document& d) {
         d.arpeggios.push_back(model::Arpeggio{"arp1", "e10", "sideways"});
       },
       "arpeggio arp1 has an unknown direction sideways"},
      {"dynamic on a missing event", [](Document& d) { d.dynamics[0].anchor_event_id = "gone"; },
       "marking dyn1 has a missing event anchor"},
      {"lyric on a missing event",
       [](Document& d) {
         d.lyrics.push_back(model::LyricSyllable{"ly1", "verse1", "gone", "la", "single", false});
       },
       "marking ly1 has a missing event anchor"},
      {"technique on a missing event",
       [](Document& d) { d.techniques.push_back(parse(R"({"id":"tq1","kind":"arco","anchor_event_id":"gone"})")); },
       "marking tq1 has a missing event anchor"},
      {"two-note tremolo start with two stops",
       [](Document& d) {
         d.tremolos = {tremolo("tr1", "start", "p"), tremolo("tr2", "stop", "p"), tremolo("tr3", "stop", "p")};
       },
       R"(tremolo tr1 (start) has 2 `stop` partners for pair_id "p"; a two-note tremolo needs exactly one)"},
      {"two-note tremolo start without a pair id", [](Document& d) { d.tremolos = {tremolo("tr1", "start", "")}; },
       R"(tremolo tr1 (start) has 0 `stop` partners for pair_id ""; a two-note tremolo needs exactly one)"},
      {"two-note tremolo pair",
       [](Document& d) {
         d.tremolos = {tremolo("tr1", "start", "p"), tremolo("tr2", "stop", "p")};
       },
       ""},
      {"wavy line ending at a missing event",
       [](Document& d) {
         model::Ornament o;
         o.id = "orn1";
         o.anchor_event_id = "e10";
         o.wavy_line_end_event_id = "gone";
         d.ornaments.push_back(o);
       },
       "ornament orn1 wavy-line end gone does not exist"},
      {"accidental display of a missing event",
       [](Document& d) { d.accidental_displays.push_back(display("ad1", "gone", 0)); },
       "accidental display ad1 has a missing event anchor"},
      {"accidental display past the pitches",
       [](Document& d) { d.accidental_displays.push_back(display("ad1", "e10", 1)); },
       "accidental display ad1 names pitch_index 1 but e10 has 1 pitches"},
      {"irregular bar that does not exist",
       [](Document& d) {
         d.irregular_measure_ids = {"m1", "m9"};
       },
       "irregular_measure_ids names missing measure m9"},
      {"deliberate irregular bar that does not exist", [](Document& d) { d.deliberate_irregular_ids = {"m7"}; },
       "deliberate_irregular_ids names missing measure m7"},
      {"voice on a missing staff", [](Document& d) { d.voices[1].staff_id = "s_gone"; },
       "voice v_lh refers to a missing staff"},
      {"staff of a missing player", [](Document& d) { d.staffs[1].assignment_id = "a_gone"; },
       "staff s_lh refers to a missing player"},
      {"visual-only graphic without its source",
       [](Document& d) {
         model::GraphicObject g;
         g.id = "gr1";
         g.kind = "visual_only";
         d.graphics.push_back(g);
       },
       "graphic gr1 is visual_only but missing visual_only_sources entry"},
      // Several faults: the earlier step is the answer.
      {"repeated bar before repeated voice",
       [](Document& d) {
         d.voices[1].id = "v_rh";
         d.measures[2].id = "m1";
       },
       R"(empty or duplicate bar identity "m1")"},
      {"voice identities before event identities",
       [](Document& d) {
         ev(d, "e11").id = "e10";
         d.staffs[1].id = "s_rh";
       },
       R"(empty or duplicate staff identity "s_rh")"},
      {"overlap before a dangling tie",
       [](Document& d) {
         d.ties[0].to_event = "gone";
         ev(d, "e11").offset = Rational{1, 8};
       },
       "events e10 and e11 overlap in one voice"},
      {"glissando spelling before marking anchors",
       [](Document& d) {
         d.dynamics[0].anchor_event_id = "gone";
         d.glissandos.push_back(model::GlissandoLine{"gl1", "swoop", "e10", "e11", "wavy"});
       },
       "glissando gl1 has an unknown kind swoop"},
      {"tremolo pairs before the part tree",
       [](Document& d) {
         d.voices[1].staff_id = "s_gone";
         d.tremolos = {tremolo("tr1", "stop", "")};
       },
       R"(tremolo tr1 (stop) has 0 `start` partners for pair_id ""; a two-note tremolo needs exactly one)"},
  };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StructuralCheck : public ::testing::TestWithParam<Case> {};

TEST_P(StructuralCheck, AnswersTheFirstFaultInStepOrder) {
  Document d = clean_score();
  GetParam().fault(d);
  const Document before = d;
  persist::Check r = persist::validate_candidate_cached(d, contract());
  if (GetParam().message.empty())
    EXPECT_TRUE(r) << r.error();
  else {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), GetParam().message);
  }
  EXPECT_EQ(d, before);  // checks never change the document
}

INSTANTIATE_TEST_SUITE_P(Steps, StructuralCheck, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(StructuralCheckSources, VisualOnlySourcesAreCheckedInKeyOrderBeforeGraphics) {
  Document d = clean_score();
  const model::VisualOnlySource bad{"credit", "<!-- no -->", "", std::nullopt};
  d.visual_only_sources["b_key"] = bad;
  d.visual_only_sources["a_key"] = bad;
  model::GraphicObject g;
  g.id = "gr1";
  g.capability = "visual_only";
  d.graphics.push_back(g);
  const auto fault = model::validate_visual_only_xml(bad.source_xml, bad.source_tag);
  ASSERT_FALSE(fault);
  persist::Check r = persist::validate_candidate_cached(d, contract());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "graphic a_key has invalid visual_only XML: " + fault.error());
}

TEST(StructuralCheckSizes, HostileTablesGiveTheFirstMessage) {
  Document d = clean_score();
  // Many events sharing one identity: the second one is reported.
  for (int i = 0; i < 20000; ++i) model::push(d.events, note("dup", "m1", "v_lh", Rational{1, 2}));
  persist::Check r = persist::validate_candidate_cached(d, contract());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), R"(empty or duplicate event identity "dup")");

  // Many tremolo starts on one pair: the single stop has them all as partners.
  Document t = clean_score();
  t.tremolos.push_back(tremolo("stop1", "stop", "p"));
  for (int i = 0; i < 20000; ++i) t.tremolos.push_back(tremolo("st" + std::to_string(i), "start", "p"));
  r = persist::validate_candidate_cached(t, contract());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            R"(tremolo stop1 (stop) has 20000 `start` partners for pair_id "p"; a two-note tremolo needs exactly one)");
}

}  // namespace
