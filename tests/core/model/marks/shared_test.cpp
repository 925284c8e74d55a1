// The copy-on-write holder: write access keeps storage only for a sole,
// unwatched holder; weak references tell whether a value is unchanged;
// equality short-cuts on identical storage; values are destroyed exactly once.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/shared.h"
#include "model/shared_json.h"
#include "records/api.h"

namespace {

using model::Shared;
using model::WeakRef;

// Counts live values and value comparisons.
struct Probe {
  static inline int live = 0;
  static inline int compared = 0;
  std::string text;

  explicit Probe(std::string t = {}) : text(std::move(t)) { ++live; }
  Probe(const Probe& o) : text(o.text) { ++live; }
  Probe(Probe&& o) noexcept : text(std::move(o.text)) { ++live; }
  Probe& operator=(const Probe&) = default;
  ~Probe() { --live; }
  friend bool operator==(const Probe& a, const Probe& b) {
    ++compared;
    return a.text == b.text;
  }
};

class SharedHolder : public ::testing::Test {
 protected:
  void SetUp() override { Probe::live = Probe::compared = 0; }
  void TearDown() override { EXPECT_EQ(Probe::live, 0) << "a value leaked or was destroyed twice"; }
};

TEST_F(SharedHolder, SoleUnwatchedWriteKeepsStorage) {
  Shared<Probe> h(Probe("a"));
  h.write().text = std::string("b");
  WeakRef<Probe> w = h.weak();
  EXPECT_TRUE(h.is(w));
  EXPECT_TRUE(w.live());
  EXPECT_EQ(h->text, "b");
  EXPECT_EQ(Probe::live, 1);
}

TEST_F(SharedHolder, WatchedWriteMovesToNewStorage) {
  Shared<Probe> h(Probe("a"));
  WeakRef<Probe> w = h.weak();
  EXPECT_EQ(h.weak_count(), 1u);
  h.write();  // even without a change
  EXPECT_FALSE(w.live());
  EXPECT_FALSE(h.is(w));
  EXPECT_EQ(h->text, "a");
  EXPECT_EQ(h.strong_count(), 1u);
  EXPECT_EQ(h.weak_count(), 0u);
  // The value was moved, not copied: only one lives.
  EXPECT_EQ(Probe::live, 1);
  // A weak reference taken now watches the new storage.
  WeakRef<Probe> again = h.weak();
  EXPECT_TRUE(h.is(again));
}

TEST_F(SharedHolder, SharedWriteClonesAndLeavesOthersAlone) {
  Shared<Probe> a(Probe("a"));
  Shared<Probe> b = a;
  WeakRef<Probe> w = a.weak();
  EXPECT_TRUE(same_storage(a, b));
  EXPECT_EQ(a.strong_count(), 2u);
  b.write().text = std::string("b");
  EXPECT_FALSE(same_storage(a, b));
  EXPECT_EQ(a->text, "a");
  EXPECT_EQ(b->text, "b");
  EXPECT_TRUE(a.is(w));  // a kept its storage and value
  EXPECT_FALSE(b.is(w));
  EXPECT_EQ(a.strong_count(), 1u);
  EXPECT_EQ(Probe::live, 2);
}

TEST_F(SharedHolder, WeakOutlivesValue) {
  WeakRef<Probe> w;
  EXPECT_FALSE(w.live());  // bound to nothing
  {
    Shared<Probe> h(Probe("x"));
    w = h.weak();
    EXPECT_TRUE(w.live());
  }
  EXPECT_EQ(Probe::live, 0);  // the value went with its last holder
  EXPECT_FALSE(w.live());
  Shared<Probe> other(Probe("x"));
  EXPECT_FALSE(other.is(w));
  EXPECT_FALSE(other.is(WeakRef<Probe>()));
}

TEST_F(SharedHolder, EqualityShortCutsOnSameStorage) {
  Shared<Probe> a(Probe("v"));
  Shared<Probe> b = a;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(Probe::compared, 0);
  Shared<Probe> c(Probe("v"));
  EXPECT_TRUE(a == c);
  EXPECT_EQ(Probe::compared, 1);
  c.write().text = std::string("w");
  EXPECT_FALSE(a == c);
}

TEST_F(SharedHolder, AssignmentAndMoveRelease) {
  Shared<Probe> a(Probe("a"));
  Shared<Probe> b(Probe("b"));
  b = a;  // b's old value goes
  EXPECT_EQ(Probe::live, 1);
  auto& same = b;
  b = same;
  EXPECT_EQ(a.strong_count(), 2u);
  Shared<Probe> c(std::move(b));
  EXPECT_EQ(a.strong_count(), 2u);
  b = c;  // a moved-from holder takes a new value
  EXPECT_EQ(a.strong_count(), 3u);
  auto taken = Shared<Probe>::try_take(std::move(c));
  EXPECT_FALSE(taken);  // others hold it; c is kept
  EXPECT_EQ(c->text, "a");
}

TEST_F(SharedHolder, TryTakeFromSoleHolder) {
  Shared<Probe> h(Probe("t"));
  WeakRef<Probe> w = h.weak();
  auto taken = Shared<Probe>::try_take(std::move(h));
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->text, "t");
  EXPECT_FALSE(w.live());
}

// A value whose copy and move can be made to fail.
struct Fragile {
  static inline bool fail = false;
  int n = 0;
  explicit Fragile(int v) : n(v) {}
  Fragile(const Fragile& o) : n(o.n) {
    if (fail) throw std::runtime_error("copy");
  }
  Fragile(Fragile&& o) : n(o.n) {
    if (fail) throw std::runtime_error("move");
  }
  friend bool operator==(const Fragile&, const Fragile&) = default;
};

TEST(SharedHolderFailure, FailedWriteLeavesHolderAsItWas) {
  Fragile::fail = false;
  Shared<Fragile> watched{Fragile(1)};
  WeakRef<Fragile> w = watched.weak();
  Shared<Fragile> a{Fragile(2)};
  Shared<Fragile> b = a;
  Shared<Fragile> sole{Fragile(3)};
  Fragile::fail = true;
  EXPECT_THROW(watched.write(), std::runtime_error);
  EXPECT_THROW(a.write(), std::runtime_error);
  EXPECT_THROW((void)Shared<Fragile>::try_take(std::move(sole)), std::runtime_error);
  Fragile::fail = false;
  EXPECT_EQ(sole->n, 3);  // the failed take kept the holder
  EXPECT_EQ(sole.strong_count(), 1u);
  EXPECT_TRUE(watched.is(w));
  EXPECT_EQ(watched.strong_count(), 1u);
  EXPECT_TRUE(same_storage(a, b));
  EXPECT_EQ(a.strong_count(), 2u);
  watched.write().n = 5;  // still usable: now moves away from the watcher
  EXPECT_FALSE(watched.is(w));
  EXPECT_EQ(watched->n, 5);
}

TEST(SharedJson, WrittenAndReadAsItsValue) {
  Shared<std::vector<std::string>> h(std::vector<std::string>{"a", "b"});
  EXPECT_EQ(records::to_json(h), R"(["a","b"])");
  auto back = records::from_json<Shared<std::vector<std::string>>>(R"(["a","b"])");
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == h);
  EXPECT_FALSE(same_storage(*back, h));
  EXPECT_EQ(back->strong_count(), 1u);
  auto bad = records::from_json<Shared<std::vector<std::string>>>(R"(["a",1])");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(), "invalid type: integer `1`, expected a string at line 1 column 6");
}

}  // namespace
