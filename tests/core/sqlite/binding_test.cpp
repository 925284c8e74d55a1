// Parameter binding, typed column reads and the statement cache, on an
// in-memory database and on a database file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sqlite/connection.h"
#include "sqlite/uri_filename.h"
#include "temp_database.h"

namespace {

enum class Storage { Memory, File };

class Binding : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    auto opened = GetParam() == Storage::Memory ? sqlite::Connection::open_in_memory()
                                                : sqlite::Connection::open(folder_.path());
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    db_ = std::make_unique<sqlite::Connection>(std::move(*opened));
    ASSERT_TRUE(db_->execute_batch("CREATE TABLE v(id INTEGER PRIMARY KEY, x);"));
  }

  // Stores one bound value and reads it back in a fresh statement.
  template <class T>
  sqlite::Statement stored(const T& value) {
    auto insert = db_->prepare_cached("INSERT INTO v(x) VALUES (?1)");
    EXPECT_TRUE(insert.has_value());
    EXPECT_TRUE((*insert)->bind(1, value).has_value());
    EXPECT_TRUE((*insert)->run().has_value());
    auto select = db_->prepare("SELECT x, typeof(x) FROM v WHERE id=last_insert_rowid()");
    EXPECT_TRUE(select.has_value());
    EXPECT_TRUE(*select->step());
    return std::move(*select);
  }

  TempDatabase folder_;
  std::unique_ptr<sqlite::Connection> db_;
};

TEST_P(Binding, ValuesRoundTripWithTheirStorageClass) {
  const std::vector<std::uint8_t> bytes{0x00, 0xff, 0x10, 0x00};
  struct Case {
    const char* type;
    std::function<sqlite::Statement()> store;
    std::function<void(const sqlite::Statement&)> check;
  };
  const std::vector<Case> cases{
      {"integer", [&] { return stored(std::int64_t{-9007199254740993}); },
       [](const auto& s) { EXPECT_EQ(*s.read_int64(0), -9007199254740993); }},
      {"integer", [&] { return stored(std::numeric_limits<std::int64_t>::max()); },
       [](const auto& s) { EXPECT_EQ(*s.template read<std::uint64_t>(0), 9223372036854775807u); }},
      {"integer", [&] { return stored(std::uint32_t{4294967295u}); },
       [](const auto& s) { EXPECT_EQ(*s.read_uint64(0), 4294967295u); }},
      {"integer", [&] { return stored(true); }, [](const auto& s) { EXPECT_EQ(*s.read_int64(0), 1); }},
      {"real", [&] { return stored(0.1); }, [](const auto& s) { EXPECT_EQ(*s.read_double(0), 0.1); }},
      {"text", [&] { return stored(std::string("caf\xc3\xa9\n")); },
       [](const auto& s) { EXPECT_EQ(*s.read_text(0), "caf\xc3\xa9\n"); }},
      {"text", [&] { return stored(std::string_view()); }, [](const auto& s) { EXPECT_EQ(*s.read_text(0), ""); }},
      {"text", [&] { return stored(std::string("a\0b", 3)); },
       [](const auto& s) { EXPECT_EQ(*s.read_text(0), std::string_view("a\0b", 3)); }},
      {"blob", [&] { return stored(bytes); },
       [&](const auto& s) { EXPECT_EQ(*s.template read<std::vector<std::uint8_t>>(0), bytes); }},
      {"blob", [&] { return stored(sqlite::Blob()); }, [](const auto& s) { EXPECT_TRUE(s.read_blob(0)->empty()); }},
      {"null", [&] { return stored(sqlite::Null{}); },
       [](const auto& s) { EXPECT_EQ(*s.template read<std::optional<std::int64_t>>(0), std::nullopt); }},
      {"null", [&] { return stored(std::optional<std::string>()); },
       [](const auto& s) { EXPECT_TRUE(s.is_null(0)); }},
      {"text", [&] { return stored(std::optional<std::string>("x")); },
       [](const auto& s) { EXPECT_EQ(*s.template read<std::optional<std::string>>(0), "x"); }},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    const sqlite::Statement row = cases[k].store();
    EXPECT_EQ(*row.read_text(1), cases[k].type);
    cases[k].check(row);
  }
}

TEST_P(Binding, ReadsRefuseAnotherStorageClassWithTheColumnNamed) {
  auto select = db_->prepare("SELECT 'seven' AS position, -3 AS size, NULL AS digest, 1.5 AS ratio");
  ASSERT_TRUE(select.has_value());
  ASSERT_TRUE(*select->step());
  struct Case {
    sqlite::Result<std::uint64_t> (*read)(const sqlite::Statement&);
    const char* message;
  };
  const Case cases[] = {
      {[](const sqlite::Statement& s) { return s.read_uint64(0); }, "column 0 (position) holds TEXT, not INTEGER"},
      {[](const sqlite::Statement& s) { return s.read_uint64(1); }, "column 1 (size) holds -3, not a non-negative integer"},
      {[](const sqlite::Statement& s) { return s.read_uint64(2); }, "column 2 (digest) holds NULL, not INTEGER"},
      {[](const sqlite::Statement& s) { return s.read_uint64(3); }, "column 3 (ratio) holds FLOAT, not INTEGER"},
      {[](const sqlite::Statement& s) { return s.read_uint64(4); }, "column index 4 out of range"},
  };
  for (const auto& c : cases) {
    const auto read = c.read(*select);
    ASSERT_FALSE(read.has_value()) << c.message;
    EXPECT_EQ(read.error().message, c.message);
  }
  EXPECT_FALSE(select->read_blob(0).has_value());
  EXPECT_FALSE(select->read_text(1).has_value());
  EXPECT_EQ(*select->read_double(1), -3.0);
}

TEST_P(Binding, UnsignedValuesBeyondTheSignedRangeAreRefused) {
  auto insert = db_->prepare("INSERT INTO v(x) VALUES (?1)");
  ASSERT_TRUE(insert.has_value());
  const auto bound = insert->bind(1, std::uint64_t{9223372036854775808u});
  ASSERT_FALSE(bound.has_value());
  EXPECT_EQ(bound.error().code, SQLITE_RANGE);
  EXPECT_FALSE(insert->bind(2, std::int64_t{1}).has_value());  // no such parameter
}

TEST_P(Binding, FailuresCarryTheExtendedCodeAndTheLibraryText) {
  auto insert = db_->prepare("INSERT INTO v(id, x) VALUES (1, 'a')");
  ASSERT_TRUE(insert.has_value());
  ASSERT_TRUE(insert->run().has_value());
  insert->reset();
  const auto again = insert->run();
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().code, SQLITE_CONSTRAINT_PRIMARYKEY);
  EXPECT_EQ(again.error().message, "UNIQUE constraint failed: v.id");

  const auto bad = db_->prepare("SELEC 1");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().message, "near \"SELEC\": syntax error");
}

TEST_P(Binding, PrepareTakesExactlyOneStatement) {
  EXPECT_TRUE(db_->prepare("SELECT 1;  \n").has_value());
  EXPECT_EQ(db_->prepare("SELECT 1; SELECT 2").error().code, SQLITE_MISUSE);
  EXPECT_EQ(db_->prepare("  ").error().code, SQLITE_MISUSE);
}

TEST_P(Binding, CachedStatementsAreReusedResetAndUnbound) {
  sqlite3_stmt* first = nullptr;
  {
    auto statement = db_->prepare_cached("SELECT ?1");
    ASSERT_TRUE(statement.has_value());
    first = (*statement)->handle();
    ASSERT_TRUE((*statement)->bind(1, std::int64_t{7}));
    ASSERT_TRUE(*(*statement)->step());  // left mid-way: giving it back resets it
  }
  {
    auto statement = db_->prepare_cached("SELECT ?1");
    ASSERT_TRUE(statement.has_value());
    EXPECT_EQ((*statement)->handle(), first);
    ASSERT_TRUE(*(*statement)->step());
    EXPECT_TRUE((*statement)->is_null(0));
    // While one is borrowed, the same text gets a statement of its own.
    auto second = db_->prepare_cached("SELECT ?1");
    ASSERT_TRUE(second.has_value());
    EXPECT_NE((*second)->handle(), first);
  }
  EXPECT_EQ(db_->cached_statement_count(), 2u);
  db_->set_statement_cache_capacity(1);
  EXPECT_EQ(db_->cached_statement_count(), 1u);
  db_->set_statement_cache_capacity(0);
  { auto statement = db_->prepare_cached("SELECT ?1"); }
  EXPECT_EQ(db_->cached_statement_count(), 0u);
}

TEST_P(Binding, BindAllNumbersTheParametersInOrder) {
  auto select = db_->prepare("SELECT ?1 || ?2, ?3 + 1, ?4 IS NULL");
  ASSERT_TRUE(select.has_value());
  ASSERT_TRUE(select->bind_all("ab", std::string("cd"), 41, sqlite::Null{}));
  ASSERT_TRUE(*select->step());
  EXPECT_EQ(*select->read_text(0), "abcd");
  EXPECT_EQ(*select->read_int64(1), 42);
  EXPECT_EQ(*select->read_int64(2), 1);
  EXPECT_FALSE(select->bind_all(1, 2, 3, 4, 5).has_value());
}

INSTANTIATE_TEST_SUITE_P(Storages, Binding, ::testing::Values(Storage::Memory, Storage::File),
                         [](const auto& info) { return info.param == Storage::Memory ? "Memory" : "File"; });

TEST(UriSafeFilename, KeepsRelativeFileNamesOutOfUriParsing) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"file:score.sqlite", "./file:score.sqlite"},
      {"file:/tmp/x?mode=ro", "./file:/tmp/x?mode=ro"},
      {"score.sqlite", "score.sqlite"},
      {"/tmp/file:x", "/tmp/file:x"},
      {"./file:x", "./file:x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sqlite::uri_safe_filename(c.path), c.expected) << c.path;
}

TEST(UriSafeFilename, OpensThePlainFileUnderUriFlags) {
  TempDatabase folder;
  const std::string path = folder.path("file:odd?mode=ro");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(path).parent_path());
  auto opened = sqlite::Connection::open(sqlite::uri_safe_filename("file:odd?mode=ro"),
                                         sqlite::kReadWriteCreate | sqlite::OpenFlags::Uri);
  ASSERT_TRUE(opened.has_value()) << opened.error().message;
  EXPECT_TRUE(opened->execute_batch("CREATE TABLE t(x)").has_value());  // not read-only
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
