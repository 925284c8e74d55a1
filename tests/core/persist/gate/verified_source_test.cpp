// A retained MusicXML source is verified once per source object; the
// process remembers it by weak reference only.

#include <thread>

#include "gate_fixture.h"
#include "persist/interchange_sources.h"

namespace {

using namespace gate_fixture;

model::SharedRef<musicxml::MusicXmlSource> source(std::string digest) {
  musicxml::MusicXmlSource s;
  s.xml = "<score-partwise/>";
  s.xml_digest = std::move(digest);
  return model::SharedRef<musicxml::MusicXmlSource>(std::move(s));
}

TEST(VerifiedSource, TheLastPassingSourceIsRemembered) {
  model::Document a = clean_score();
  a.musicxml_source = source("a");
  model::Document b = clean_score();
  b.musicxml_source = source("b");

  ASSERT_TRUE(persist::validate_candidate_cached(a, contract()));
  EXPECT_TRUE(persist::musicxml_source_verified(a.musicxml_source.ptr()));
  // An equal source in another object is another source.
  EXPECT_FALSE(persist::musicxml_source_verified(source("a").ptr()));

  // Another thread shares the slot.
  std::thread([&] { ASSERT_TRUE(persist::validate_candidate_cached(b, contract())); }).join();
  EXPECT_TRUE(persist::musicxml_source_verified(b.musicxml_source.ptr()));
  EXPECT_FALSE(persist::musicxml_source_verified(a.musicxml_source.ptr()));

  // A copy of the document shares the very source.
  const model::Document copy = b;
  EXPECT_TRUE(persist::musicxml_source_verified(copy.musicxml_source.ptr()));
}

TEST(VerifiedSource, AFreedSourceNeverMatches) {
  model::Document d = clean_score();
  d.musicxml_source = source("x");
  ASSERT_TRUE(persist::validate_candidate_cached(d, contract()));
  std::weak_ptr<const musicxml::MusicXmlSource> watched = d.musicxml_source.ptr();
  d.musicxml_source = {};
  EXPECT_TRUE(watched.expired());  // the slot keeps no source alive
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(persist::musicxml_source_verified(source("x").ptr()));
}

}  // namespace
