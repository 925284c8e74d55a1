// Parsed trees keep their arrays and objects in one arena per parse: parts
// moved out live on after the tree, containers still grow after the parse
// (from several threads at once), and copies stand on their own.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace {

json::Value parsed(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v) << v.error().to_string();
  return std::move(*v);
}

TEST(JsonTreeArena, PartsOutliveTheirTree) {
  json::Value part;
  json::Array moved_from_again;
  {
    json::Value tree = parsed(R"({"a":[1,[2,3],{"k":"a long string of some length"}],"b":{"c":[4]}})");
    part = std::move(tree.as_object()["a"]);
    json::Array& inner = tree.as_object()["b"].as_object()["c"].as_array();
    moved_from_again = std::move(inner);
    inner.push_back(json::Value(5));  // a moved-from container is usable
    EXPECT_EQ(json::to_compact(tree), R"({"a":[],"b":{"c":[5]}})");
  }
  EXPECT_EQ(json::to_compact(part), R"([1,[2,3],{"k":"a long string of some length"}])");
  moved_from_again.push_back(json::Value(6));
  EXPECT_EQ(json::to_compact(json::Value(std::move(moved_from_again))), "[4,6]");
}

TEST(JsonTreeArena, CopiesAssignmentsAndSwapsAcrossTrees) {
  json::Value copy;
  json::Value built = json::Array{json::Value(1), json::Value("x")};
  {
    json::Value tree = parsed(R"([[1,2],{"z":1,"a":2},"s"])");
    copy = tree;
    json::Array& a = tree.as_array();
    a[0].as_array().swap(built.as_array());  // parsed and built swap storage
    built.as_array().push_back(json::Value(3));
    a[1] = json::Object{{"m", json::Value(true)}};
    EXPECT_EQ(json::to_compact(tree), R"([[1,"x"],{"m":true},"s"])");
  }
  EXPECT_EQ(json::to_compact(copy), R"([[1,2],{"a":2,"z":1},"s"])");
  EXPECT_EQ(json::to_compact(built), "[1,2,3]");
}

TEST(JsonTreeArena, ContainersGrowAfterTheParseFromManyThreads) {
  std::string text = "[";
  constexpr int kThreads = 8;
  for (int t = 0; t < kThreads; ++t) text += t ? ",[0]" : "[0]";
  text += "]";
  json::Value tree = parsed(text);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&tree, t] {
      json::Array& mine = tree.as_array()[static_cast<std::size_t>(t)].as_array();
      for (int k = 1; k < 2000; ++k) mine.push_back(json::Value(t * 10000 + k));
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    const json::Array& mine = tree.as_array()[static_cast<std::size_t>(t)].as_array();
    ASSERT_EQ(mine.size(), 2000u);
    for (int k = 1; k < 2000; ++k) ASSERT_EQ(mine[static_cast<std::size_t>(k)].as_unsigned(), std::uint64_t(t * 10000 + k));
  }
}

}  // namespace
