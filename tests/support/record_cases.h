#pragma once
// Shared drivers of the record JSON tests: read a text or its value tree and
// write it back (or give the message), compare the three reader front ends, and check that a
// record survives write -> read -> write unchanged.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/writer.h"
#include "records/api.h"

namespace record_cases {

// The compact text of the record read from `text`, or the reading message.
template <class T, class C = records::Codec<T>>
std::string read_back(std::string_view text) {
  auto v = records::from_json<T, C>(text);
  if (!v) return v.error().to_string();
  return records::to_json<T, C>(*v);
}

// The same read from the parsed value tree of `text`: the compact text, or
// the bare message (a value tree has no positions).
template <class T, class C = records::Codec<T>>
std::string tree_read_back(std::string_view text) {
  auto tree = json::parse(text);
  if (!tree) return "not JSON: " + tree.error().to_string();
  auto v = records::from_value<T, C>(*tree);
  if (!v) return v.error().to_string();
  return records::to_json<T, C>(*v);
}

struct Case {
  std::string (*read)(std::string_view);
  std::string_view input;
  std::string_view expected;  // compact text written back, or the message
};

template <std::size_t N>
void run(const Case (&cases)[N]) {
  for (const auto& c : cases) EXPECT_EQ(c.read(c.input), c.expected) << c.input;
}

// Empty when the plain, the tracking and the value-tree readers agree: the
// same record, or the same message (the value tree's without a position).
template <class T>
std::string disagreement(std::string_view text) {
  auto plain = records::from_json<T>(text);
  records::IgnoredKeySet ignored;
  auto tracked = records::from_json_tracked<T>(text, ignored);
  auto tree = json::parse(text);
  if (!tree) return "not JSON: " + tree.error().to_string();
  auto valued = records::from_value<T>(*tree);
  auto show = [](const json::Result<T>& r) { return r ? records::to_json(*r) : r.error().to_string(); };
  if (plain.has_value() != tracked.has_value() || plain.has_value() != valued.has_value())
    return "plain " + show(plain) + " | tracked " + show(tracked) + " | value " + show(valued);
  if (plain) {
    if (!(*plain == *tracked) || !(*plain == *valued))
      return "plain " + show(plain) + " | tracked " + show(tracked) + " | value " + show(valued);
    return {};
  }
  if (plain.error().to_string() != tracked.error().to_string() || valued.error().has_position() ||
      plain.error().message != valued.error().message)
    return "plain " + show(plain) + " | tracked " + show(tracked) + " | value " + show(valued);
  return {};
}

struct Agreement {
  std::string (*check)(std::string_view);
  std::string_view input;
};

template <std::size_t N>
void run(const Agreement (&cases)[N]) {
  for (const auto& c : cases) EXPECT_EQ(c.check(c.input), "") << c.input;
}

// write -> read -> write gives the same bytes and the same record, through
// the text and through the value tree.
template <class T>
void round_trip(const T& v) {
  const std::string text = records::to_json(v);
  auto back = records::from_json<T>(text);
  ASSERT_TRUE(back) << text << ": " << back.error().to_string();
  EXPECT_TRUE(*back == v) << text;
  EXPECT_EQ(records::to_json(*back), text);
  auto from_tree = records::from_value<T>(records::to_value(v));
  ASSERT_TRUE(from_tree) << text << ": " << from_tree.error().to_string();
  EXPECT_TRUE(*from_tree == v) << text;
}

template <class... T>
void round_trip_all(const T&... v) {
  (round_trip(v), ...);
}

}  // namespace record_cases
