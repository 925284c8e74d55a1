// JSON forms of the retained MusicXML source: source objects and timed
// directions with all their keys written, and the wire record that leaves
// out imported bytes equal to the text and lists equal to their derivation,
// and puts them back (or fails) on reading.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/retained_source_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

constexpr std::string_view kObject =
    R"({"source_id":"musicxml:byte:10","source_path":"/score-partwise/part/measure/note","source_byte_range":[10,42],)"
    R"("category":"note","target_event_id":"e1","chord_member":0,"source_chord_group":"musicxml:byte:10",)"
    R"("source_chord_member":0,"instrument_ref":null,"target_drum_identity":null,"target_baseline":"ab",)"
    R"("state":"requires_review","detail":"fractional pitch"})";

constexpr std::string_view kDirection =
    R"({"id":"d1","measure_id":"m1","staff_id":"s1","voice_id":null,"offset":{"n":1,"d":2},"playback_offset":{"n":0,"d":1},)"
    R"("kind":"words","text":"dolce","source_id":"musicxml:byte:7","legacy_object_id":null,"source_xml":"<direction/>",)"
    R"("legacy_baseline":null})";

TEST(RetainedSourceJson, SourceObjects) {
  using O = musicxml::MusicXmlSourceObject;
  const Case cases[] = {
      {&read_back<O>, kObject, kObject},
      {&read_back<O>,
       R"(["musicxml:byte:10","/score-partwise/part/measure/note",[10,42],"note","e1",0,"musicxml:byte:10",0,null,null,"ab",{"requires_review":null},"fractional pitch"])",
       kObject},
      {&read_back<O>, R"(["i","p",[0,1],"c",null,0,null,0,null,null,null,"preserved"])",
       "invalid length 12, expected struct MusicXmlSourceObject with 13 elements at line 1 column 60"},
      {&read_back<O>, R"({"source_byte_range":[1]})", "invalid length 1, expected a tuple of size 2 at line 1 column 24"},
      {&read_back<O>, R"({"source_byte_range":[1,-2]})", "invalid value: integer `-2`, expected u64 at line 1 column 26"},
      {&read_back<O>, R"({"chord_member":1.5})", "invalid type: floating point `1.5`, expected u64 at line 1 column 19"},
      {&read_back<O>, R"({"state":"lost"})",
       "unknown variant `lost`, expected one of `preserved`, `converted_with_differences`, `requires_review`, "
       "`unsupported`, `not_assessed` at line 1 column 15"},
      {&read_back<O>, R"({"detail":"d","detail":"d"})", "duplicate field `detail` at line 1 column 22"},
      {&read_back<O>,
       R"({"source_id":"i","source_path":"p","source_byte_range":[0,1],"category":"c","chord_member":0,"source_chord_member":0,"target_drum_identity":null,"state":"preserved","detail":""})",
       "missing field `target_baseline` at line 1 column 177"},
      {&read_back<O>, "7", "invalid type: integer `7`, expected struct MusicXmlSourceObject at line 1 column 1"},
  };
  run(cases);
  // A missing instrument reference reads as absent.
  auto o = records::from_json<O>(
      R"({"source_id":"i","source_path":"p","source_byte_range":[0,1],"category":"c","chord_member":2,"source_chord_member":1,)"
      R"("target_drum_identity":{"b":1,"a":[true]},"target_baseline":null,"state":"preserved","detail":"","extra":0})");
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->instrument_ref);
  round_trip(*o);
}

TEST(RetainedSourceJson, TimedDirections) {
  using D = musicxml::TimedMusicXmlDirection;
  const Case cases[] = {
      {&read_back<D>,
       R"({"legacy_baseline":null,"source_xml":"<direction/>","source_id":"musicxml:byte:7","text":"dolce","kind":"words",)"
       R"("playback_offset":[0,3],"offset":{"n":2,"d":4},"staff_id":"s1","measure_id":"m1","id":"d1"})",
       kDirection},
      {&read_back<D>, R"(["d1","m1","s1",null,[1,2],[0,1],"words","dolce","musicxml:byte:7",null,"<direction/>",null])", kDirection},
      {&read_back<D>, R"(["d1","m1","s1",null,[1,2],[0,1],"words","dolce","musicxml:byte:7",null,"<direction/>"])",
       "invalid length 11, expected struct TimedMusicXmlDirection with 12 elements at line 1 column 87"},
      {&read_back<D>,
       R"({"id":"d","measure_id":"m","staff_id":"s","offset":[0,1],"playback_offset":[0,1],"kind":"k","text":"t","source_id":"i","source_xml":""})",
       "missing field `legacy_baseline` at line 1 column 135"},
      {&read_back<D>, R"({"offset":{"n":1,"d":0}})", "rational denominator must be positive at line 1 column 24"},
      {&read_back<D>, "[]", "invalid length 0, expected struct TimedMusicXmlDirection with 12 elements at line 1 column 2"},
  };
  run(cases);
  round_trip(D{"d", "m", "s", "v", {1, 3}, {2, 3}, "k", "t", "i", "legacy", "<x/>", json::Value(1.5)});
}

musicxml::MusicXmlSource capture() {
  musicxml::MusicXmlSource s;
  s.xml = "<score-partwise/>";
  s.xml_digest = "xd";
  s.original_bytes.assign(s.xml.begin(), s.xml.end());
  s.format = "musicxml";
  s.source_digest = "xd";
  s.objects = {*records::from_json<musicxml::MusicXmlSourceObject>(kObject)};
  s.timed_directions = {*records::from_json<musicxml::TimedMusicXmlDirection>(kDirection)};
  return s;
}

musicxml::Derivation derived_as(const musicxml::MusicXmlSource& s) {
  return std::make_shared<const musicxml::DerivedSourceLists>(musicxml::DerivedSourceLists{s.objects, s.timed_directions});
}

std::string wire_text(const musicxml::MusicXmlSource& s, const musicxml::Derivation& d) {
  return records::to_json(musicxml::to_wire(s, d));
}

TEST(RetainedSourceJson, WireLeavesOutWhatTheTextImplies) {
  const auto source = capture();
  // Bytes equal to the text and lists as derived: four keys.
  EXPECT_EQ(wire_text(source, derived_as(source)),
            R"({"xml":"<score-partwise/>","xml_digest":"xd","format":"musicxml","source_digest":"xd"})");
  // One changed object: `objects` in full, `timed_directions` still left out.
  auto edited = source;
  edited.objects[0].detail = "edited";
  const std::string objects_only = wire_text(edited, derived_as(source));
  EXPECT_NE(objects_only.find(R"("objects":[)"), std::string::npos);
  EXPECT_EQ(objects_only.find("timed_directions"), std::string::npos);
  // Bytes that differ stand between the digest and the format.
  auto bytes = source;
  bytes.original_bytes[0] = '[';
  EXPECT_EQ(wire_text(bytes, derived_as(source)).find(R"("xml_digest":"xd","original_bytes":[91,115,99,)"), 27u);
  auto none = source;
  none.original_bytes.clear();
  EXPECT_NE(wire_text(none, derived_as(source)).find(R"("original_bytes":[],"format")"), std::string::npos);
  // A text the importer refuses keeps both lists.
  const std::string refused = wire_text(source, std::unexpected(std::string("bad xml")));
  EXPECT_NE(refused.find(R"("objects":[)"), std::string::npos);
  EXPECT_NE(refused.find(R"("timed_directions":[)"), std::string::npos);
}

TEST(RetainedSourceJson, ReadingPutsBackWhatWasLeftOut) {
  using S = musicxml::MusicXmlSource;
  const auto source = capture();
  // Without the importer the codec derives nothing: both lists are written
  // and read back as they stand.
  round_trip(source);
  const std::string head = R"({"xml":"<a/>","xml_digest":"x","format":"musicxml","source_digest":"s")";
  const std::string no_lists = head + "}";
  const std::string null_list = head + R"(,"objects":[],"timed_directions":null})";
  const std::string both_lists = head + R"(,"original_bytes":null,"objects":[],"timed_directions":[]})";
  const Case cases[] = {
      {&read_back<S>, no_lists, "MusicXML source carrier: MusicXML import is not available at line 1 column 71"},
      {&read_back<S>, null_list, "MusicXML source carrier: MusicXML import is not available at line 1 column 108"},
      {&read_back<S>, both_lists,
       R"({"xml":"<a/>","xml_digest":"x","format":"musicxml","source_digest":"s","objects":[],"timed_directions":[]})"},
      {&read_back<S>, R"({"xml_digest":"x","format":"f","source_digest":"s"})", "missing field `xml` at line 1 column 51"},
      {&read_back<S>, R"({"format":"f","format":"f"})", "duplicate field `format` at line 1 column 22"},
      {&read_back<S>, R"(["<a/>","x"])", "invalid length 3, expected struct SourceWire with 7 elements at line 1 column 12"},
      {&read_back<S>, R"({"original_bytes":[300]})", "invalid value: integer `300`, expected u8 at line 1 column 22"},
      {&read_back<S>, R"("<a/>")", "invalid type: string \"<a/>\", expected struct SourceWire at line 1 column 6"},
  };
  run(cases);
  EXPECT_EQ(tracked_paths<S>(head + R"(,"objects":[],"timed_directions":[],"zip":1})"), "zip");

  // With a derivation, a missing list is copied from it and bytes from the text.
  int derivations = 0;
  auto derive = [&](std::string_view) {
    ++derivations;
    return derived_as(source);
  };
  auto wire = records::from_json<musicxml::SourceWire>(
      R"({"xml":"<score-partwise/>","xml_digest":"xd","format":"musicxml","source_digest":"xd","objects":[]})");
  ASSERT_TRUE(wire);
  auto read = musicxml::from_wire(std::move(*wire), derive);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->objects.empty());
  EXPECT_EQ(read->timed_directions, source.timed_directions);
  EXPECT_EQ(read->original_bytes, source.original_bytes);
  EXPECT_EQ(derivations, 1);
  // Both lists present: nothing is derived.
  auto complete = records::from_json<musicxml::SourceWire>(
      R"({"xml":"<a/>","xml_digest":"x","format":"f","source_digest":"s","objects":[],"timed_directions":[]})");
  ASSERT_TRUE(complete);
  ASSERT_TRUE(musicxml::from_wire(std::move(*complete), derive));
  EXPECT_EQ(derivations, 1);
}

}  // namespace
