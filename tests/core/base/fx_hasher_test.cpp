#include "base/fx_hasher.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

using base::FxHasher;

constexpr std::uint64_t kMul = 0x517cc1b727220a95ULL;

std::uint64_t word_step(std::uint64_t state, std::uint64_t w) { return (std::rotl(state, 5) ^ w) * kMul; }

std::uint64_t text_key(std::string_view s) {
  FxHasher h;
  h.write_str(s);
  return h.finish();
}

TEST(FxHasher, KnownVectors) {
  EXPECT_EQ(text_key("abc"), 0x8db32b5d495f0717ULL);

  FxHasher five;
  five.write_u64(5);
  EXPECT_EQ(five.finish(), 0xd95ad82ebcf6dbdaULL);
  FxHasher five32;
  five32.write_i32(5);
  EXPECT_EQ(five32.state(), five.state());

  // The empty key is the single byte 0xff.
  FxHasher empty;
  empty.write_str("");
  EXPECT_EQ(empty.state(), word_step(0, 0xff));
  EXPECT_EQ(empty.finish(), 0xb1e6473724cbac6fULL);
}

TEST(FxHasher, BytesGoInLittleEndianWords) {
  struct Case {
    std::string bytes;
    std::uint64_t state;
  } cases[] = {
      {"", 0},
      {"a", word_step(0, 0x61)},
      {"abcdefgh", word_step(0, 0x6867666564636261ULL)},
      {"abcdefghi", word_step(word_step(0, 0x6867666564636261ULL), 0x69)},
      {std::string("\xff\x00\x01", 3), word_step(0, 0x0100ff)},
  };
  for (const auto& c : cases) {
    FxHasher h;
    h.write(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(h.state(), c.state) << c.bytes;
  }
}

TEST(FxHasher, IntegersAreZeroExtendedWords) {
  FxHasher neg32;
  neg32.write_i32(-1);
  EXPECT_EQ(neg32.state(), word_step(0, 0xffffffffULL));
  FxHasher neg64;
  neg64.write_i64(-1);
  EXPECT_EQ(neg64.state(), word_step(0, ~0ULL));
  FxHasher byte;
  byte.write_i8(-2);
  EXPECT_EQ(byte.state(), word_step(0, 0xfe));

  FxHasher wide;
  wide.write_u128((static_cast<unsigned __int128>(7) << 64) | 9);
  EXPECT_EQ(wide.state(), word_step(word_step(0, 9), 7));
  FxHasher wide_neg;
  wide_neg.write_i128(-1);
  EXPECT_EQ(wide_neg.state(), word_step(word_step(0, ~0ULL), ~0ULL));
}

TEST(FxHasher, FinishLeavesTheState) {
  FxHasher h;
  h.write_u32(42);
  const auto before = h.state();
  EXPECT_EQ(h.finish(), h.finish());
  EXPECT_EQ(h.state(), before);
}

TEST(FxHasher, CompoundKeysMixPartsInOrder) {
  FxHasher h;
  h.write_str("e1");
  h.write_u64(3);
  EXPECT_EQ(base::fx_hash(std::pair<std::string, std::uint64_t>("e1", 3)), h.finish());
  // The 0xff terminator keeps ("ab", "c") apart from ("a", "bc").
  EXPECT_NE(base::fx_hash(std::pair<std::string, std::string>("ab", "c")),
            base::fx_hash(std::pair<std::string, std::string>("a", "bc")));
}

TEST(FxHasher, SameOnEveryThread) {
  const auto here = text_key("measure-17");
  std::uint64_t there = 0;
  std::thread([&] { there = text_key("measure-17"); }).join();
  EXPECT_EQ(here, there);
}

TEST(FxHash, MapsAndSets) {
  base::FxHashMap<std::string, int> ids{{"m1", 1}, {"m2", 2}};
  // Text keys are found from views and literals without building a string.
  EXPECT_EQ(ids.find(std::string_view("m2"))->second, 2);
  EXPECT_EQ(ids.count("m1"), 1u);
  EXPECT_EQ(ids.count("m3"), 0u);
  EXPECT_EQ(base::FxHash{}(std::string("abc")), base::FxHash{}(std::string_view("abc")));
  EXPECT_EQ(base::FxHash{}(std::string("abc")), 0x8db32b5d495f0717ULL);

  base::FxHashSet<std::int32_t> small{-1, 5};
  EXPECT_EQ(small.count(std::int64_t{-1}), 1u);  // converted to the key type, not hashed as 64 bits
  EXPECT_EQ(base::FxHash{}(5), 0xd95ad82ebcf6dbdaULL);
}

static_assert(base::fx_hash(std::string_view("abc")) == 0x8db32b5d495f0717ULL);

}  // namespace
