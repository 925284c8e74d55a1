// A new document, lookups by id, copy-on-write copies, strict and semantic
// equality, the published selection and cross-staff checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "model/document_json.h"
#include "model/measure_clock.h"
#include "records/api.h"

namespace {

using document_fixture::note;
using document_fixture::small_score;
using model::Document;
using rational::Rational;
namespace fs = std::filesystem;

class StyleStoreDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qm-document-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    style_store::set_store_dir_for_test(dir_);
  }
  void TearDown() override {
    style_store::set_store_dir_for_test(std::nullopt);
    fs::remove_all(dir_);
  }
  void write_store(std::string_view text) { std::ofstream(dir_ / "house_styles.json") << text; }
  fs::path dir_;
};

TEST_F(StyleStoreDir, NewDocumentHoldsItsStartingTables) {
  testing::internal::CaptureStderr();
  Document d = Document::make("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(d.document_id, "");
  ASSERT_EQ(d.layouts.size(), 1u);
  EXPECT_EQ(d.layouts[0].id, "layout_score");
  EXPECT_EQ(d.layouts[0].name, "Full score");
  EXPECT_EQ(d.layouts[0].kind, "score");
  EXPECT_EQ(d.layouts[0].profile_id, "new-project-default");
  ASSERT_EQ(d.profiles.size(), 2u);
  EXPECT_EQ(d.profiles[0].id, "new-project-default");
  EXPECT_EQ(d.profiles[1].id, "part");
  EXPECT_EQ(d.profiles[0].a, (Rational{1, 2}));
  EXPECT_EQ(d.tempo_quarter_bpm, 120u);
  EXPECT_TRUE(d.house_style_writable);
  EXPECT_EQ(d.original_provenance, model::Provenance::user());
  EXPECT_EQ(d.caret.duration, (Rational{1, 4}));
  EXPECT_EQ(d.caret.octave, 5);
  EXPECT_TRUE(d.styles.empty());
  const std::string text = records::to_json(d);
  EXPECT_NE(text.find(R"("tempo_quarter_bpm":120)"), std::string::npos);
  EXPECT_NE(text.find(R"("house_style_writable":true)"), std::string::npos);
}

TEST_F(StyleStoreDir, NewDocumentSeedsStylesFromTheStore) {
  write_store(R"([{"id":"hs1","name":"House","tokens":[],"font_digest":")" + std::string(64, 'b') +
              R"("},{"id":"hs2","name":"Other"}])");
  Document d = Document::make("x");
  ASSERT_EQ(d.styles.size(), 2u);
  EXPECT_EQ(d.styles[0].id, "hs1");
  EXPECT_EQ(d.styles[1].id, "hs2");
}

TEST_F(StyleStoreDir, UnreadableStoreSeedsNothingAndSaysSoOnce) {
  write_store("{}");
  testing::internal::CaptureStderr();
  Document d = Document::make("x");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(d.styles.empty());
  const std::string prefix = "house-style store unavailable, new document seeds no house styles: the house-style store ";
  EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
  EXPECT_NE(err.find("does not parse: invalid type: map"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST(Document, NewDocumentsDoNotShareTheirEvents) {
  Document a = small_score();
  Document b = Document::make("other");
  model::push(b.events, note("x", "m1", "v_rh", Rational{0, 1}));
  Document c = Document::make("third");
  EXPECT_TRUE(c.events->empty());
  EXPECT_EQ(b.events->size(), 1u);
  EXPECT_FALSE(same_storage(b.events, c.events));
  for (std::string_view id : {"x", "m1", "s_rh", "v_rh", "mv"}) {
    EXPECT_EQ(c.event(id), nullptr);
    EXPECT_EQ(c.staff(id), nullptr);
    EXPECT_EQ(c.measure(id), nullptr);
    EXPECT_EQ(c.movement(id), nullptr);
    EXPECT_EQ(c.voice(id), nullptr);
  }
  EXPECT_EQ(a.event("l2")->measure_id, "m2");
}

TEST(Document, LookupsTakeTheFirstRecordWithTheId) {
  Document d = small_score();
  d.staffs.push_back(model::Staff{"s_rh", "a_other", "alto"});
  EXPECT_EQ(d.staff("s_rh")->assignment_id, "a_piano");
  EXPECT_EQ(d.staff("S_RH"), nullptr);
  EXPECT_EQ(d.measure("m2")->order, 2);
  EXPECT_EQ(d.voice("v_lh")->staff_id, "s_lh");
}

TEST(Document, VoiceLookupAnswersFromAnInstalledClock) {
  Document d = small_score();
  auto scope = model::measure_clock_scope(d);
  ASSERT_NE(d.voice("v_rh"), nullptr);  // builds the clock's voice table
  // A voice added afterwards is unknown to the clock: no scan.
  d.voices.push_back(model::Voice{"v_new", "s_rh"});
  EXPECT_EQ(d.voice("v_new"), nullptr);
  EXPECT_EQ(d.voice("nothing"), nullptr);
  EXPECT_EQ(d.voice("v_lh")->staff_id, "s_lh");
}

TEST(Document, CopyIsCheapAndIndependent) {
  Document a = small_score();
  Document b = a;
  EXPECT_TRUE(same_storage(a.events, b.events));
  EXPECT_TRUE(a == b);
  model::Event* e = b.event_mut("e21");
  ASSERT_NE(e, nullptr);
  e->duration = Rational{1, 8};
  EXPECT_EQ(a.event("e21")->duration, (Rational{1, 4}));
  EXPECT_FALSE(a == b);
  // Only the changed event was copied; the others are still shared.
  EXPECT_TRUE(same_storage((*a.events)[0], (*b.events)[0]));
  EXPECT_EQ(b.event_mut("absent"), nullptr);
}

TEST(Document, EqualityIsStrictOverEveryField) {
  Document a = small_score();
  Document separately = small_score();
  EXPECT_FALSE(same_storage(a.events, separately.events));
  EXPECT_TRUE(a == separately);

  auto differs = [&](auto change) {
    Document b = a;
    change(b);
    return !(a == b);
  };
  EXPECT_TRUE(differs([](Document& b) { b.undo_stack.push_back({}); }));
  EXPECT_TRUE(differs([](Document& b) { b.receipts.emplace("c1", model::Receipt::make("{}", {})); }));
  EXPECT_TRUE(differs([](Document& b) { b.caret.octave = 4; }));
  EXPECT_TRUE(differs([](Document& b) { std::swap(b.staffs[0], b.staffs[1]); }));
  EXPECT_TRUE(differs([](Document& b) { b.musicxml_source = model::SharedRef(musicxml::MusicXmlSource{}); }));

  Document with_source = a;
  with_source.musicxml_source = model::SharedRef(musicxml::MusicXmlSource{});
  Document sharing = with_source;
  EXPECT_TRUE(sharing == with_source);
  Document equal_content = a;
  equal_content.musicxml_source = model::SharedRef(musicxml::MusicXmlSource{});
  EXPECT_TRUE(equal_content == with_source);

  // Hash maps compare independent of insertion order.
  Document x = a, y = a;
  x.decondense_assignments.emplace("o1", std::string("v1"));
  x.decondense_assignments.emplace("o2", std::string("v2"));
  y.decondense_assignments.emplace("o2", std::string("v2"));
  y.decondense_assignments.emplace("o1", std::string("v1"));
  EXPECT_TRUE(x == y);

  // A preview owns a whole document; copies are deep and compare by content.
  Document p = a;
  p.previews.emplace("tok", model::pending::PreviewRecord(small_score(), 5, 100));
  Document q = p;
  EXPECT_TRUE(p == q);
  EXPECT_NE(p.previews.at("tok").document.get(), q.previews.at("tok").document.get());
}

TEST(Document, SemanticEqualityIgnoresOrderIdentityAndWorkingState) {
  Document a = small_score();
  Document b = small_score();
  std::reverse(b.events.write().begin(), b.events.write().end());
  b.document_id = "elsewhere";
  b.revision = 9;
  std::swap(b.staffs[0], b.staffs[1]);
  b.layouts[0].name = "Renamed";
  b.caret.octave = 1;
  EXPECT_TRUE(a.semantic_music_eq(b));
  EXPECT_FALSE(a == b);

  Document c = a;
  c.slurs.push_back(model::Slur{"sl2", "e20", "e21"});
  Document d = c;
  std::swap(d.slurs[0], d.slurs[1]);
  EXPECT_FALSE(c.semantic_music_eq(d));

  Document e = a;
  e.layouts[0].offsets.push_back(model::LayoutOffset{});
  EXPECT_FALSE(a.semantic_music_eq(e));
}

TEST(Document, WireEqualityComparesStoredIntegers) {
  model::Event e = note("n", "m1", "v", Rational{1, 2});
  model::SharedEvent half(e);
  e.offset = Rational{2, 4};  // built directly, unreduced
  model::SharedEvent two_quarters(e);
  EXPECT_TRUE(*half == *two_quarters);
  EXPECT_FALSE(model::wire_eq(half, two_quarters));
  EXPECT_TRUE(model::wire_eq(half, half));
  EXPECT_TRUE(model::wire_eq(half, model::SharedEvent(*half)));
}

TEST(Document, RetainLiveSelectionObjectsDropsWhatIsGone) {
  using K = model::pending::SelectionObjectKind;
  Document d = small_score();
  d.publish_selection({{"e10", K::Note}, {"r1", K::Rest}, {"e11", K::Note}, {"sl1", K::Slur}, {"gone", K::Dynamic}},
                      model::pending::PassageSelection{json::Value("bars 1-2")});
  d.events.write().erase(d.events.write().begin() + 1);   // e11
  d.event_mut("r1")->kind = "note";                         // a rest that became a note
  d.events.write().erase(d.events.write().begin());        // e10: the slur's event
  d.retain_live_selection_objects();
  EXPECT_EQ(d.caret_ids, (std::vector<std::string>{"sl1"}));
  ASSERT_TRUE(d.selection);
  EXPECT_EQ(d.selection->value, json::Value("bars 1-2"));

  d.publish_selection({}, std::nullopt);
  EXPECT_TRUE(d.caret_ids.empty());
  EXPECT_TRUE(d.caret_marks.empty());
}

TEST(Document, LargeSelectionsSurviveWhole) {
  using K = model::pending::SelectionObjectKind;
  for (std::size_t count : {32u, 33u}) {
    Document d = small_score();
    std::vector<model::pending::SelectionObjectRef> refs;
    for (std::size_t i = 0; i < count; ++i) {
      model::push(d.events, note("x" + std::to_string(i), "m1", "v_rh", Rational{0, 1}));
      refs.push_back({"x" + std::to_string(i), K::Note});
    }
    d.publish_selection(refs, std::nullopt);
    d.retain_live_selection_objects();
    EXPECT_EQ(d.caret_marks.size(), count);
    d.events.write().pop_back();
    d.retain_live_selection_objects();
    EXPECT_EQ(d.caret_marks.size(), count - 1);
  }
}

TEST(Document, CrossStaffFaults) {
  Document d = small_score();
  d.assignments.push_back(model::Assignment{"a_violin", {}, std::nullopt});
  d.staffs.push_back(model::Staff{"s_vn", "a_violin", "treble"});
  model::push(d.events, note("lost", "m1", "v_missing", Rational{0, 1}));
  d.cross_staff = {{"e10", "s_lh"}, {"e11", "s_rh"}, {"e12", "s_vn"}, {"l1", "s_rh"}, {"l1", "s_rh"},
                   {"ghost", "s_lh"}, {"lost", "s_lh"}};
  const std::optional<std::string> expected[] = {
      std::nullopt,
      "event e11 is cross-staff to its own staff",
      "event e12 cannot cross to staff s_vn: invalid ownership",
      "event l1 has two cross-staff records",
      "event l1 has two cross-staff records",
      "cross-staff event ghost is missing",
      "event lost cannot cross to staff s_lh: invalid ownership",
  };
  for (std::size_t i = 0; i < d.cross_staff.size(); ++i) EXPECT_EQ(d.cross_staff_fault(d.cross_staff[i]), expected[i]) << i;
  d.prune_cross_staff();
  ASSERT_EQ(d.cross_staff.size(), 1u);
  EXPECT_EQ(d.cross_staff[0].event_id, "e10");
}

TEST(Document, PreviewClock) {
  const auto first = model::preview_monotonic_ms();
  const auto second = model::preview_monotonic_ms();
  EXPECT_LE(first, second);
  model::pending::PreviewRecord now_record;
  now_record.created_ms = second;
  now_record.ttl_ms = 0;
  EXPECT_TRUE(model::preview_expired(now_record));
  model::pending::PreviewRecord future;
  future.created_ms = second + 1'000'000;
  future.ttl_ms = 1;
  EXPECT_FALSE(model::preview_expired(future));
}

}  // namespace
