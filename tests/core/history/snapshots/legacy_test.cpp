// Converting a document text of an older store's undo or redo list, and
// collecting the texts a stored value names.

#include "history/collect_strings.h"
#include "persist/persisted_document.h"
#include "snapshot_fixture.h"

namespace {

using namespace snapshot_fixture;
using history::Snapshot;

TEST(LegacySnapshot, TheTextItselfBecomesAHealedPayload) {
  on_fresh_thread([] {
    const model::Document d = clean_score();
    const std::string text = *persist::serialize_persisted_document(d);
    auto s = Snapshot::from_legacy_json(text);
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(s->legacy_font_heal);
    EXPECT_EQ(s->document_id, "doc-1");
    EXPECT_EQ(s->revision, d.revision);
    EXPECT_EQ(s->raw_bytes, text.size());
    EXPECT_EQ(s->format, 1u);
    EXPECT_EQ(s->digest, history::hex(history::sha256_of(text)));
    auto bytes = Snapshot::verified_bytes(*s);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, text);  // unchanged, not re-serialized
    auto restored = Snapshot::restore_for(*s, "doc-1");
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(*restored, d);
  });
}

TEST(LegacySnapshot, RefusesWhatCannotBeRestored) {
  model::Document broken = clean_score();
  broken.ties.push_back(model::Tie{"t_self", "e10", "e10"});
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // empty: the decoder's own text
  };
  const std::vector<Case> cases = {
      {"not UTF-8", "{\"document_id\":\"\xff\"}", "invalid utf-8 sequence from index 16"},
      {"not JSON", "[1,", ""},
      {"not a document", "{\"title\":3}", ""},
      {"invalid document", *persist::serialize_persisted_document(broken), persist::validate_document(broken).error()},
  };
  for (const Case& c : cases) {
    auto s = Snapshot::from_legacy_json(c.text);
    ASSERT_FALSE(s) << c.name;
    EXPECT_EQ(s.error().code, "invalid_history") << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(s.error().message, c.message) << c.name;
    }
  }
}

TEST(CollectStrings, TakesNestedValuesButNoKeys) {
  auto value = json::parse(R"({"a":"x","b":[1,"y",{"c":["z",null,true]}],"k":{"inner":"x"}})");
  ASSERT_TRUE(value);
  std::set<std::string> out{"w"};
  history::collect_strings(*value, out);
  EXPECT_EQ(out, (std::set<std::string>{"w", "x", "y", "z"}));
}

}  // namespace
