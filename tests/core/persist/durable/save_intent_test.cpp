// Save intents: the exact compact text, the replace-as-a-whole write with
// its temporaries, each failing step's text and what it leaves on disk, and
// the reader's refusals.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/persist/durable/fault_fs.h"
#include "persist/save_intent.h"
#include "support/temp_folder.h"

namespace {

using test_support::FaultFs;
using test_support::read_file;
using test_support::TempFolder;

persist::SaveIntent sample(std::string state = "writing") {
  return persist::SaveIntent{"g1", "doc-1", "", "/p/Score.qmk", "/p/Score.qmk.staging-g1", "g1", 7, std::move(state)};
}

constexpr std::string_view kSampleText =
    R"({"operation_id":"g1","document_id":"doc-1","source_generation_id":"","target_path":"/p/Score.qmk",)"
    R"("stage_path":"/p/Score.qmk.staging-g1","generation_id":"g1","revision":7,"state":"writing"})";

std::string temporary(const std::filesystem::path& intent, int n) {
  return intent.filename().native() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

TEST(SaveIntent, TextHasTheEightMembersInOrderWithoutWhitespace) {
  auto text = persist::save_intent_json(sample());
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(*text, kSampleText);
  auto back = persist::parse_save_intent(*text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, sample());
}

TEST(SaveIntent, PathsThatAreNotUtf8AreWrittenWithReplacementCharacters) {
  EXPECT_EQ(persist::path_text("/p/a\xff" "b\xc3"), "/p/a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(persist::path_text("/p/\xEF\xBF\xBD\xC3\xA9"), "/p/\xEF\xBF\xBD\xC3\xA9");
  auto bad = sample();
  bad.document_id = "doc\xff";
  EXPECT_EQ(persist::save_intent_json(bad).error(), "serialize save intent: document_id is not valid UTF-8");
}

TEST(SaveIntent, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto intent = t / "Score.qmk.save-intent-g1.json";
  FaultFs fs;
  ASSERT_TRUE(persist::write_save_intent(intent, sample(), fs));
  EXPECT_EQ(read_file(intent), kSampleText);
  // The temporary, then the folder after the rename.
  EXPECT_EQ(fs.forced, (std::vector<std::string>{"file " + (t.path() / temporary(intent, 0)).native(),
                                                 "folder " + t.path().native()}));

  ASSERT_TRUE(persist::write_save_intent(intent, sample("prepared"), fs));
  auto back = persist::parse_save_intent(read_file(intent));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->state, "prepared");
  EXPECT_EQ(t.names(), (std::set<std::string>{intent.filename().native()}));
}

TEST(SaveIntent, ScratchWritesSkipBothFlushes) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  FaultFs fs;
  persist::ScratchWrites scratch;
  ASSERT_TRUE(persist::write_save_intent(t / "i.json", sample(), fs));
  EXPECT_EQ(fs.fsync_calls, 0);
  EXPECT_EQ(read_file(t / "i.json"), kSampleText);
}

TEST(SaveIntent, TakenTemporaryNamesAreSkippedUpTo128) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto intent = t / "i.json";
  test_support::write_file(t / temporary(intent, 0), "leftover");
  ASSERT_TRUE(persist::write_save_intent(intent, sample()));
  EXPECT_EQ(read_file(t / temporary(intent, 0)), "leftover");

  for (int n = 1; n < 128; ++n) test_support::write_file(t / temporary(intent, n), "");
  auto r = persist::write_save_intent(intent, sample("committed"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "could not reserve save intent temporary");
  EXPECT_EQ(read_file(intent), kSampleText);
}

// Each step that fails before the rename leaves the old intent whole and at
// most the temporary beside it; a failed folder flush comes after the new
// intent is in place.
TEST(SaveIntent, EachFailingStepHasItsTextAndLeavesTheOldIntent) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto intent = t / "i.json";
  ASSERT_TRUE(persist::write_save_intent(intent, sample()));
  struct Case {
    const char* name;
    void (*arm)(FaultFs&);
    std::string error;
    bool replaced;
  } cases[] = {
      {"write", [](FaultFs& f) { f.fail_write = EIO; }, "write save intent: Input/output error", false},
      {"sync", [](FaultFs& f) { f.fail_fsync_file = EIO; }, "sync save intent: Input/output error", false},
      {"rename", [](FaultFs& f) { f.fail_rename = EXDEV; }, "publish save intent: Invalid cross-device link", false},
      {"folder", [](FaultFs& f) { f.fail_fsync_folder = EIO; },
       "sync directory " + t.path().native() + ": Input/output error", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FaultFs fs;
    c.arm(fs);
    auto r = persist::write_save_intent(intent, sample("prepared"), fs);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
    auto on_disk = persist::parse_save_intent(read_file(intent));
    ASSERT_TRUE(on_disk) << on_disk.error();
    EXPECT_EQ(on_disk->state, c.replaced ? "prepared" : "writing");
    // Clean up for the next case: back to the first intent, no temporaries.
    ASSERT_TRUE(persist::write_save_intent(intent, sample()));
    for (const auto& name : t.names())
      if (name != "i.json") std::filesystem::remove(t / name);
  }
  EXPECT_EQ(persist::write_save_intent(t / "no" / "i.json", sample()).error(),
            "reserve save intent temporary: No such file or directory");
}

TEST(SaveIntent, ReaderRefusesTornAndMalformedIntents) {
  const std::string whole(kSampleText);
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {whole.substr(0, whole.size() / 2), "invalid save intent: EOF while parsing a string at line 1 column 94"},
      {"", "invalid save intent: EOF while parsing a value at line 1 column 0"},
      {"garbage", "invalid save intent: expected value at line 1 column 1"},
      {R"({"operation_id":"g1"})", "invalid save intent: missing field `document_id` at line 1 column 21"},
      {whole.substr(0, whole.size() - 1) + R"(,"revision":8})",
       "invalid save intent: duplicate field `revision` at line 1 column 199"},
      {R"({"operation_id":"g1","document_id":"doc-1","source_generation_id":"","target_path":"/p","stage_path":"/s",)"
       R"("generation_id":"g1","revision":-1,"state":"writing"})",
       "invalid save intent: invalid value: integer `-1`, expected u64 at line 1 column 140"},
      {R"({"operation_id":"g1","document_id":"doc-1","source_generation_id":"","target_path":"/p","stage_path":"/s",)"
       R"("generation_id":"g1","revision":7,"state":1})",
       "invalid save intent: invalid type: integer `1`, expected a string at line 1 column 149"},
      {whole + " x", "invalid save intent: trailing characters at line 1 column 191"},
  };
  for (const auto& c : cases) {
    auto r = persist::parse_save_intent(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

TEST(SaveIntent, ReaderIgnoresOtherKeys) {
  const std::string text = R"({"extra":[1,{"a":2}],)" + std::string(kSampleText).substr(1);
  auto r = persist::parse_save_intent(text);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, sample());
}

}  // namespace
