// The full check: the structural check unless the document is the clean
// twin, then history metadata, durable revisions and promises over deleted
// material.

#include "gate_fixture.h"
#include "promises/promise.h"

namespace {

using namespace gate_fixture;

json::Value episode(std::string_view id, std::uint64_t applied) {
  return parse(fmt::format(R"({{"id":"{}","document_id":"doc-1","issue_id":"i","candidate_id":"c",)"
                           R"("source_digest":"","base_revision":{},"applied_revision":{}}})",
                           id, applied == 0 ? 0 : applied - 1, applied));
}

TEST(FullCheck, EpisodesMayNotNameAFutureRevision) {
  model::Document d = clean_score();
  d.revision = 4;
  d.editorial_episodes = {episode("ep1", 4), episode("ep2", 5), episode("ep3", 9)};
  persist::Check r = persist::validate_document_with(d, contract(), false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "editorial episode ep2 names a future durable revision");
  d.revision = 9;
  EXPECT_TRUE(persist::validate_document_with(d, contract(), false));
}

TEST(FullCheck, LivePromisesOverDeletedMaterialFail) {
  model::Document d = clean_score();
  d.promises.push_back(parse(
      R"({"id":"kept","kind":"pitch_preservation","scope":{"kind":"events","event_ids":["e10"]},)"
      R"("owner":{"kind":"document"},"relation":{"relation":"pitch","expected":[{"event_id":"e10","pitches":[]}]},)"
      R"("created_revision":0,"released":{"at_revision":1,"scope":{"kind":"document"}}})"));
  EXPECT_TRUE(persist::validate_document_with(d, contract(), false));

  // Released: never checked, whatever it protects.
  std::erase_if(model::entries_mut(d.events), [](const model::SharedEvent& e) { return e->id == "e10"; });
  d.ties.clear();
  d.slurs.clear();
  d.dynamics.clear();
  EXPECT_TRUE(persist::validate_document_with(d, contract(), false));

  d.promises.push_back(
      parse(R"({"id":"live","kind":"rhythm_preservation","scope":{"kind":"measures","measure_ids":["m9","m1"]},)"
            R"("owner":{"kind":"document"},"relation":{"relation":"rhythm","expected":[)"
            R"({"event_id":"e10","measure_id":"m1","offset":{"n":0,"d":1},"duration":{"n":1,"d":4}},)"
            R"({"event_id":"e10","measure_id":"m1","offset":{"n":0,"d":1},"duration":{"n":1,"d":4}}]},)"
            R"("created_revision":0})"));
  persist::Check r = persist::validate_document_with(d, contract(), false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "promise live protects material that does not resolve: event:e10, measure:m9");
}

TEST(FullCheck, ManyPromisesOverManyEventsStayLinear) {
  model::Document d = clean_score();
  for (int i = 0; i < 20000; ++i) model::push(d.events, note(fmt::format("x{}", i), "m3", "v_x", Rational{0, 1}));
  d.voices.push_back(model::Voice{"v_x", "s_rh"});
  // The added events overlap; only the promise step is wanted here, so the
  // document is taken as the clean twin.
  for (int i = 0; i < 20000; ++i)
    d.promises.push_back(parse(fmt::format(
        R"({{"id":"p{}","kind":"pitch_preservation","scope":{{"kind":"document"}},"owner":{{"kind":"document"}},)"
        R"("relation":{{"relation":"pitch","expected":[{{"event_id":"x{}","pitches":[]}}]}},"created_revision":0}})",
        i, i == 19999 ? 20000 : i)));
  persist::Check r = persist::validate_document_with(d, contract(), true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "promise p19999 protects material that does not resolve: event:x20000");
}

TEST(FullCheck, CleanTwinSkipsOnlyTheStructuralCheck) {
  model::Document d = clean_score();
  d.voices[1].id = "v_rh";
  persist::Check r = persist::validate_document_with(d, contract(), false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), R"(empty or duplicate voice identity "v_rh")");
  EXPECT_TRUE(persist::validate_document_with(d, contract(), true));

  d.editorial_episodes = {episode("ep1", 1)};
  r = persist::validate_document_with(d, contract(), true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "editorial episode ep1 names a future durable revision");
}

TEST(FullCheck, ValidateDocumentLoadsTheContractSchema) {
  EXPECT_TRUE(persist::validate_document(clean_score()));
  model::Document d = clean_score();
  d.arpeggios.push_back(model::Arpeggio{"arp1", "e10", "sideways"});
  persist::Check r = persist::validate_document(d);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "arpeggio arp1 has an unknown direction sideways");
}

struct MaterialCase {
  const char* name;
  const char* promise;
  std::vector<std::string> missing;
};

TEST(PromiseMaterial, EachRelationProtectsItsOwnMaterial) {
  const model::Document d = clean_score();
  const MaterialCase cases[] = {
      {"pitch entries and an events scope",
       R"({"id":"p","kind":"pitch_preservation","scope":{"kind":"events","event_ids":["x2","e10","x1"]},)"
       R"("relation":{"relation":"pitch","expected":[{"event_id":"x1","pitches":[]}]}})",
       {"event:x1", "event:x2"}},
      {"doubling pairs",
       R"({"id":"p","kind":"named_relation","scope":{"kind":"document"},"relation":{"relation":"named",)"
       R"("named":{"name":"doubling","segment":{"voice_a":"v_rh","voice_b":"v_gone","interval":0,)"
       R"("start":{"n":0,"d":1},"end":{"n":1,"d":1},"pairs":[["e10","y1"],["y2","l1"]]}}}})",
       {"event:y1", "event:y2"}},
      {"return relationship",
       R"({"id":"p","kind":"named_relation","scope":{"kind":"document"},"relation":{"relation":"named",)"
       R"("named":{"name":"return_relationship","relationship":{"source_measure_ids":["m1","m8"],)"
       R"("target_measure_ids":["m7"],"staff_ids":["s_rh","s_x"],"source_event_ids":["e10"],)"
       R"("target_event_ids":["z1"],"class":"exact","interval":null}}}})",
       {"event:z1", "measure:m7", "measure:m8", "staff:s_x"}},
      {"harmonic arrival",
       R"({"id":"p","kind":"harmonic_arrival","scope":{"kind":"document"},"relation":{"relation":"harmonic_arrival",)"
       R"("arrival":{"measure_id":"m5","offset":{"n":0,"d":1},"chord_root":"C","chord_quality":"major",)"
       R"("bass_voice":"v_bass","bass_pitch":{"step":"C","octave":2,"alter":{"n":0,"d":1}},)"
       R"("accompaniment_voices":["v_rh","v_alto"],"allowed_pitch_classes":[0],)"
       R"("freedom":{"bass_octave_free":true,"accompaniment_voicing_free":true}}}})",
       {"measure:m5", "voice:v_alto", "voice:v_bass"}},
      {"array form",
       R"(["p","rhythm_preservation",["measures",["m3","m6"]],["document"],["rhythm",[["q1"]]],0])",
       {"event:q1", "measure:m6"}},
  };
  for (const MaterialCase& c : cases) {
    SCOPED_TRACE(c.name);
    const promises::Promise p = promises::Promise::read(parse(c.promise));
    EXPECT_EQ(promises::Promise::deleted_material(p, d), c.missing);
  }
}

TEST(PromiseMaterial, KindOfTheRelation) {
  const auto kind_of = [](std::string_view relation) {
    return promises::Relation::kind_name(promises::Relation::read(parse(relation)));
  };
  EXPECT_EQ(kind_of(R"({"relation":"pitch","expected":[]})"), "pitch_preservation");
  EXPECT_EQ(kind_of(R"({"expected":[],"relation":"rhythm"})"), "rhythm_preservation");
  EXPECT_EQ(kind_of(R"(["named",{"name":"doubling"}])"), "named_relation");
  EXPECT_EQ(kind_of(R"({"relation":"harmonic_arrival"})"), "harmonic_arrival");
  EXPECT_EQ(kind_of(R"({"relation":"Pitch"})"), std::nullopt);
  EXPECT_EQ(kind_of(R"(7)"), std::nullopt);
}

}  // namespace
