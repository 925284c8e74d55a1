// Where the shipped resource files are looked for, and the JSON file loader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "json/reader.h"
#include "paths/paths.h"

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv(paths::kProductDirVar)) saved_ = v;
    tmp_ = fs::temp_directory_path() / ("qm-paths-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(tmp_);
    fs::create_directories(tmp_);
  }
  void TearDown() override {
    if (saved_) ::setenv(paths::kProductDirVar, saved_->c_str(), 1);
    else ::unsetenv(paths::kProductDirVar);
    fs::remove_all(tmp_);
  }
  void write(const fs::path& p, std::string_view text) const {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path tmp_;
  std::optional<std::string> saved_;
};

TEST_F(PathsTest, VariableNamesTheProductDirectoryUnchanged) {
  fs::path missing = tmp_ / "no" / "such" / "dir";
  ::setenv(paths::kProductDirVar, missing.c_str(), 1);
  EXPECT_EQ(paths::product_dir(), missing);
  EXPECT_EQ(paths::contract_schema_path(), missing / "zudadava-contract.schema.json");
  auto fixtures = paths::load_fixtures_json();
  ASSERT_FALSE(fixtures);
  EXPECT_EQ(fixtures.error().message,
            "failed to read " + (missing / "zudadava-acceptance-fixtures.json").string() + ": No such file or directory");
  EXPECT_EQ(fixtures.error().kind, json::ErrorKind::NotFound);

  ::setenv(paths::kProductDirVar, "relative/dir", 1);
  EXPECT_EQ(paths::product_dir(), fs::path("relative/dir"));
  ::setenv(paths::kProductDirVar, "", 1);
  EXPECT_EQ(paths::product_dir(), fs::path(""));

  // Not valid UTF-8: counts as unset.
  ::setenv(paths::kProductDirVar, "/tmp/\xff", 1);
  EXPECT_NE(paths::product_dir(), fs::path("/tmp/\xff"));
}

TEST_F(PathsTest, FromTheSourceTreeWithoutTheVariable) {
  ::unsetenv(paths::kProductDirVar);
  fs::path root = paths::source_root();
  EXPECT_TRUE(fs::is_directory(root / "product")) << root;
  EXPECT_TRUE(fs::is_directory(root / "core" / "src")) << root;
  EXPECT_EQ(paths::product_dir(), root / "product");
  auto schema = paths::load_schema_json();
  ASSERT_TRUE(schema) << schema.error().message;
  EXPECT_NE(schema->get("$defs"), nullptr);
}

TEST_F(PathsTest, SourceRootSearchWalksUpFromEachStart) {
  fs::path root = tmp_ / "checkout";
  fs::create_directories(root / "product");
  fs::create_directories(root / "core" / "src");
  fs::path deep = root / "a" / "b" / "c";
  fs::create_directories(deep);
  fs::path starts[] = {tmp_ / "elsewhere", deep};
  EXPECT_EQ(paths::find_source_root(starts), root);

  // A directory with "product" but no "core/src" is passed over.
  fs::create_directories(root / "a" / "product");
  EXPECT_EQ(paths::find_source_root(starts), root);
  fs::create_directories(root / "a" / "core" / "src");
  EXPECT_EQ(paths::find_source_root(starts), root / "a");

  fs::path nowhere[] = {tmp_ / "x"};
  EXPECT_EQ(paths::find_source_root(nowhere), std::nullopt);
  EXPECT_EQ(std::string(paths::kSourceRootNotFound).size(), 84u);
}

TEST_F(PathsTest, BundleLayout) {
  fs::path contents = tmp_ / "Example.app" / "Contents";
  fs::create_directories(contents / "MacOS");
  EXPECT_EQ(paths::bundle_resources_for(contents / "MacOS" / "app"), std::nullopt);
  fs::create_directories(contents / "Resources" / "Specification");
  EXPECT_EQ(paths::bundle_resources_for(contents / "MacOS" / "app"), contents / "Resources");

  // Case matters.
  fs::create_directories(tmp_ / "Other.app" / "Contents" / "macos");
  fs::create_directories(tmp_ / "Other.app" / "Contents" / "Resources" / "Specification");
  EXPECT_EQ(paths::bundle_resources_for(tmp_ / "Other.app" / "Contents" / "macos" / "app"), std::nullopt);

  // Our own Info.plist keeps the bundle even without the folder.
  fs::path own = tmp_ / "Own.app" / "Contents";
  fs::create_directories(own / "MacOS");
  write(own / "Info.plist", "<dict><key>CFBundleIdentifier</key><string>com.quillmark.zudadava</string></dict>");
  EXPECT_EQ(paths::bundle_resources_for(own / "MacOS" / "app"), own / "Resources");
}

TEST_F(PathsTest, InfoPlistIdentifier) {
  struct Case {
    const char* text;
    bool ours;
  } cases[] = {
      {"<key>CFBundleIdentifier</key>\n    <string>  com.quillmark.zudadava \n</string>", true},
      {"<key>CFBundleIdentifier</key><string>com.example.other</string>", false},
      {"<key>CFBundleIdentifier</key><!-- x --><string>com.quillmark.zudadava</string>", false},
      {"<key>CFBundleIdentifier</key><string>com.quillmark.zudadava", false},
      {"<key>CFBundleName</key><string>com.quillmark.zudadava</string>", false},
      // Only the first identifier key counts.
      {"<key>CFBundleIdentifier</key><string>x</string><key>CFBundleIdentifier</key>"
       "<string>com.quillmark.zudadava</string>",
       false},
  };
  for (const Case& c : cases) {
    write(tmp_ / "Info.plist", c.text);
    EXPECT_EQ(paths::is_quillmark_plist(tmp_ / "Info.plist"), c.ours) << c.text;
  }
  EXPECT_FALSE(paths::is_quillmark_plist(tmp_ / "missing.plist"));
}

TEST_F(PathsTest, InstallLayoutNextToTheExecutable) {
  fs::path exe = tmp_ / "prefix" / "bin" / "QuillmarkZudadava";
  fs::create_directories(exe.parent_path());
  EXPECT_EQ(paths::install_resources_for(exe), std::nullopt);
  write(tmp_ / "prefix" / "share" / "quillmark" / "zudadava-contract.schema.json", "{}");
  EXPECT_EQ(paths::install_resources_for(exe), tmp_ / "prefix" / "share" / "quillmark");
}

TEST_F(PathsTest, LoadJsonTexts) {
  fs::path f = tmp_ / "zudadava-acceptance-fixtures.json";
  write(f, "[1,2,]");
  ::setenv(paths::kProductDirVar, tmp_.c_str(), 1);
  auto bad = paths::load_fixtures_json();
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "invalid JSON " + f.string() + ": " + json::parse("[1,2,]").error().to_string());
  EXPECT_EQ(bad.error().kind, json::parse("[1,2,]").error().kind);
  EXPECT_FALSE(bad.error().has_position());  // the parse error's stands in the message

  // Nothing is cached: the repaired file reads at once.
  write(f, "[1,2]");
  auto good = paths::load_fixtures_json();
  ASSERT_TRUE(good) << good.error().message;
  EXPECT_EQ(good->as_array().size(), 2u);
}

}  // namespace
