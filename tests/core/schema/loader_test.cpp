// Loading the contract schema through the product directory, its cache and
// its failure texts.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "json/reader.h"
#include "schema/contract.h"
#include "schema/incremental.h"

namespace fs = std::filesystem;

namespace {

// Points the product directory at a fresh temporary folder for one test.
class SchemaDir : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("QUILLMARK_PRODUCT_DIR")) saved_ = v;
    dir_ = fs::temp_directory_path() / ("qm-schema-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("QUILLMARK_PRODUCT_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) ::setenv("QUILLMARK_PRODUCT_DIR", saved_->c_str(), 1);
    else ::unsetenv("QUILLMARK_PRODUCT_DIR");
    fs::remove_all(dir_);
  }
  fs::path file() const { return dir_ / "zudadava-contract.schema.json"; }
  void write(std::string_view text) const {
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
  }
  void touch() const {
    struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    times[1].tv_sec = 1000000000 + (++stamp_);
    times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), times, 0), 0);
  }
  fs::path dir_;
  std::optional<std::string> saved_;
  mutable int stamp_ = 0;
};

constexpr std::string_view kSchema = R"({"$defs":{"revision":{"type":"integer","minimum":0}}})";

TEST_F(SchemaDir, CacheKeepsTheHandleWhileTheBytesStayTheSame) {
  write(kSchema);
  auto a = schema::ContractSchema::load();
  ASSERT_TRUE(a) << a.error();
  auto again = schema::ContractSchema::load();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->same_instance(*a));

  // New modification time, same bytes: no new parse.
  touch();
  auto touched = schema::ContractSchema::load();
  ASSERT_TRUE(touched);
  EXPECT_TRUE(touched->same_instance(*a));

  // Text that is not JSON fails, although the cache still holds the old entry.
  write("{\"$defs\": ");
  touch();
  auto broken = schema::ContractSchema::load();
  ASSERT_FALSE(broken);
  std::string reader_text = json::parse("{\"$defs\": ").error().to_string();
  EXPECT_EQ(broken.error(), "invalid JSON " + file().string() + ": " + reader_text);

  // The old bytes again: the cached schema comes back without a parse.
  write(kSchema);
  touch();
  auto restored = schema::ContractSchema::load();
  ASSERT_TRUE(restored);
  EXPECT_TRUE(restored->same_instance(*a));

  // Other bytes: a new schema.
  write(R"({"$defs":{"revision":{"type":"integer"}}})");
  touch();
  auto changed = schema::ContractSchema::load();
  ASSERT_TRUE(changed);
  EXPECT_FALSE(changed->same_instance(*a));
  EXPECT_FALSE(changed->same_schema(*a));

  // Deleted: every load fails until the file is back.
  fs::remove(file());
  for (int i = 0; i < 2; ++i) {
    auto gone = schema::ContractSchema::load();
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), "failed to read " + file().string() + ": No such file or directory");
  }
}

TEST_F(SchemaDir, UnreadableFilesGiveTheReadText) {
  fs::create_directory(file());
  auto dir = schema::ContractSchema::load();
  ASSERT_FALSE(dir);
  EXPECT_EQ(dir.error(), "failed to read " + file().string() + ": Is a directory");
  fs::remove(file());

  write("{\"a\":\"\xff\"}");
  auto not_utf8 = schema::ContractSchema::load();
  ASSERT_FALSE(not_utf8);
  EXPECT_EQ(not_utf8.error(), "failed to read " + file().string() + ": stream did not contain valid UTF-8");
}

TEST_F(SchemaDir, ChangingTheProductDirectoryIsNoticed) {
  write(kSchema);
  auto a = schema::ContractSchema::load();
  ASSERT_TRUE(a);
  ::setenv("QUILLMARK_PRODUCT_DIR", (dir_ / "elsewhere").c_str(), 1);
  auto b = schema::ContractSchema::load();
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), "failed to read " + (dir_ / "elsewhere" / "zudadava-contract.schema.json").string() +
                           ": No such file or directory");
}

TEST(ContractSchema, MissingDefinitions) {
  schema::ContractSchema s(json::Value(json::Object{}));
  auto d = s.def("command");
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), (schema::SchemaError{"", "missing schema def command"}));
  auto v = s.validate_command_envelope(json::Value(json::Object{}));
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), (schema::SchemaError{"", "missing schema def command_envelope"}));
  schema::IncrementalValidator session;
  auto slice = session.score_slice(s, json::Value(json::Object{}));
  ASSERT_FALSE(slice);
  EXPECT_EQ(slice.error(), (schema::SchemaError{"", "missing schema def score_slice"}));
}

}  // namespace
