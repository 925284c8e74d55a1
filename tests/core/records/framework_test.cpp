// The record framework over small fixtures: one declaration drives every
// reader and writer with the same keys, defaults, omissions and messages.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "rational/rational_json.h"
#include "records/api.h"
#include "support/record_cases.h"
#include "records/enums.h"

namespace fixture {

struct Abc {  // a required, b defaulted, c required
  std::string a;
  std::vector<std::string> b;
  std::uint8_t c = 0;
  friend bool operator==(const Abc&, const Abc&) = default;
};

enum class Shade { Light, Dark, DeepBlue };

struct Holder {
  std::string id;
  std::optional<Abc> inner;
  std::optional<std::int32_t> count;
  bool flag = false;
  Shade shade = Shade::Light;
  std::map<std::string, rational::Rational> lengths;
  json::Value extra;
  friend bool operator==(const Holder&, const Holder&) = default;
};

struct Closed {  // refuses keys no field takes
  std::string x;
  std::string y;
};

struct Every {};
struct EveryN {
  std::uint32_t n = 0;
};
using Scheme = std::variant<Every, EveryN>;

}  // namespace fixture

template <>
struct records::Describe<fixture::Abc> {
  static constexpr std::string_view name = "Abc";
  static constexpr auto fields = std::tuple{records::field("a", &fixture::Abc::a),
                                            records::field("b", &fixture::Abc::b).defaulted().omit_empty(),
                                            records::field("c", &fixture::Abc::c)};
};

template <>
struct records::EnumDescribe<fixture::Shade> {
  static constexpr std::string_view name = "Shade";
  static constexpr std::array<std::string_view, 3> tags{"light", "dark", "deep_blue"};
};

template <>
struct records::Describe<fixture::Holder> {
  static constexpr std::string_view name = "Holder";
  static constexpr auto fields = std::tuple{
      records::field("id", &fixture::Holder::id),
      records::field("inner", &fixture::Holder::inner).omit_absent(),
      records::field("count", &fixture::Holder::count).defaulted(),
      records::field("flag", &fixture::Holder::flag).defaulted().omit_false(),
      records::field("shade", &fixture::Holder::shade).defaulted(),
      records::field("lengths", &fixture::Holder::lengths).defaulted().omit_empty(),
      records::field("extra", &fixture::Holder::extra).defaulted().omit_null()};
};

template <>
struct records::Describe<fixture::Closed> {
  static constexpr std::string_view name = "Closed";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("x", &fixture::Closed::x).defaulted(),
                                            records::field("y", &fixture::Closed::y).defaulted()};
};

template <>
struct records::Describe<fixture::EveryN> {
  static constexpr std::string_view name = "Scheme::EveryN";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("n", &fixture::EveryN::n)};
};

template <>
struct records::TaggedDescribe<fixture::Scheme> {
  static constexpr std::string_view name = "Scheme";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 2> tags{"every", "every_n"};
};

namespace {

using records::from_json;

using record_cases::read_back;

struct Case {
  std::string_view input;
  std::string_view expected;  // the compact text written back, or the message
};

TEST(RecordText, ObjectAndArrayForms) {
  const Case cases[] = {
      {R"({"a":"x","c":3})", R"({"a":"x","c":3})"},
      {R"({"c":3,"b":["p"],"a":"x","zz":{"deep":[1,{"e":2}]}})", R"({"a":"x","b":["p"],"c":3})"},
      {R"(["x",["p"],3])", R"({"a":"x","b":["p"],"c":3})"},
      {R"(["x"])", "invalid length 2, expected struct Abc with 3 elements at line 1 column 5"},
      {R"([])", "invalid length 0, expected struct Abc with 3 elements at line 1 column 2"},
      {R"(["x",[],3,4])", "trailing characters at line 1 column 11"},
      {R"(["x",[],3,])", "trailing comma at line 1 column 11"},
      {R"(["x",[],3)", "EOF while parsing a list at line 1 column 9"},
      {R"({"a":"x"})", "missing field `c` at line 1 column 9"},
      {R"({})", "missing field `a` at line 1 column 2"},
      {R"({"a":"x","a" :"y","c":1})", "duplicate field `a` at line 1 column 13"},
      {R"({"a":"x","c":300})", "invalid value: integer `300`, expected u8 at line 1 column 16"},
      {R"({"a":"x","c":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 15"},
      {R"({"a":"x","c":1.5})", "invalid type: floating point `1.5`, expected u8 at line 1 column 16"},
      {R"({"a":"x","c":1e2})", "invalid type: floating point `100.0`, expected u8 at line 1 column 16"},
      {R"({"a":5,"c":1})", "invalid type: integer `5`, expected a string at line 1 column 6"},
      {R"({"a":"x","b":null,"c":1})", "invalid type: null, expected a sequence at line 1 column 17"},
      {R"({"a":"x","b":{},"c":1})", "invalid type: map, expected a sequence at line 1 column 13"},
      {R"("abc")", "invalid type: string \"abc\", expected struct Abc at line 1 column 5"},
      {R"(true)", "invalid type: boolean `true`, expected struct Abc at line 1 column 4"},
      {R"(nul)", "EOF while parsing a value at line 1 column 3"},
      {R"(nulx)", "expected ident at line 1 column 4"},
      {R"(,)", "expected value at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"a":"x","c":1,})", "trailing comma at line 1 column 16"},
      {R"({"a":"x","c":1 "b":[]})", "expected `,` or `}` at line 1 column 16"},
      {R"({"a" "x"})", "expected `:` at line 1 column 6"},
      {R"({1:2})", "key must be a string at line 1 column 2"},
      {"{\"a\":\"x\",\n\"c\":1} x", "trailing characters at line 2 column 8"},
      {R"({"a":"x","zz":[1,],"c":1})", "expected value at line 1 column 18"},
      {R"({"a":"x","zz":{"q":1,},"c":1})", "key must be a string at line 1 column 22"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<fixture::Abc>(c.input), c.expected) << c.input;
}

TEST(RecordText, OptionalsEnumsMapsAndValues) {
  const Case cases[] = {
      {R"({"id":"h"})", R"({"id":"h","count":null,"shade":"light"})"},
      {R"({"id":"h","inner":null,"count":null})", R"({"id":"h","count":null,"shade":"light"})"},
      {R"({"id":"h","inner":{"a":"x","c":1},"flag":true,"shade":{"dark":null}})",
       R"({"id":"h","inner":{"a":"x","c":1},"count":null,"flag":true,"shade":"dark"})"},
      {R"({"id":"h","shade":"Dark"})",
       "unknown variant `Dark`, expected one of `light`, `dark`, `deep_blue` at line 1 column 24"},
      {R"({"id":"h","shade":null})", "expected value at line 1 column 19"},
      {R"({"id":"h","shade":{"dark":0}})", "invalid type: integer `0`, expected unit at line 1 column 27"},
      {R"({"id":"h","shade":{"dark":null,"light":null}})", "expected value at line 1 column 30"},
      {R"({"id":"h","shade":{}})", "expected value at line 1 column 20"},
      {R"({"id":"h","shade":{"dark"}})", "expected `:` at line 1 column 26"},
      {R"({"id":"h","lengths":{"b":[1,2],"a":{"n":2,"d":4},"b":[1,3]}})",
       R"({"id":"h","count":null,"shade":"light","lengths":{"a":{"n":1,"d":2},"b":{"n":1,"d":3}}})"},
      {R"({"id":"h","lengths":{"a":{"n":1,"d":0}}})", "rational denominator must be positive at line 1 column 39"},
      {R"({"id":"h","extra":{"z":1,"a":[1e2,-0]}})",
       R"({"id":"h","count":null,"shade":"light","extra":{"a":[100.0,-0.0],"z":1}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<fixture::Holder>(c.input), c.expected) << c.input;
}

TEST(RecordText, RefusedUnknownKeys) {
  EXPECT_EQ(read_back<fixture::Closed>(R"({"x":"1","q":2})"),
            "unknown field `q`, expected `x` or `y` at line 1 column 12");
  EXPECT_EQ(read_back<fixture::Closed>(R"({"y":"1"})"), R"({"x":"","y":"1"})");
}

TEST(RecordText, TaggedEnumeration) {
  const Case cases[] = {
      {R"({"kind":"every"})", R"({"kind":"every"})"},
      {R"({"n":4,"kind":"every_n","other":[1]})", R"({"kind":"every_n","n":4})"},
      {R"(["every_n",7])", R"({"kind":"every_n","n":7})"},
      {R"({"kind":"every_n"})", "missing field `n` at line 1 column 18"},
      {R"(["every_n"])", "invalid length 0, expected struct variant Scheme::EveryN with 1 element at line 1 column 11"},
      {R"(["every_n",1,2])", "invalid length 2, expected 1 element in sequence at line 1 column 15"},
      {R"(["every",1])", "invalid length 1, expected 0 elements in sequence at line 1 column 11"},
      {R"({"kind":"every","kind":"every"})", "duplicate field `kind` at line 1 column 22"},
      {R"({"n":1})", "missing field `kind` at line 1 column 7"},
      {R"([])", "missing field `kind` at line 1 column 2"},
      {R"("every")", "invalid type: string \"every\", expected internally tagged enum Scheme at line 1 column 7"},
      {R"({"kind":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 9"},
      {R"({"kind":"sometimes"})", "unknown variant `sometimes`, expected `every` or `every_n` at line 1 column 19"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<fixture::Scheme>(c.input), c.expected) << c.input;
}

TEST(RecordTracking, ReportsEveryUnknownKeyWithItsPath) {
  records::IgnoredKeySet ignored;
  auto v = records::from_json_tracked<std::vector<fixture::Holder>>(
      R"([{"id":"a","zeta":1,"alpha":{"x":1}},{"id":"b","inner":{"a":"x","c":1,"q":[]},"extra":{"not":"reported"}},)"
      R"({"id":"c","lengths":{"k":{"n":1,"d":2,"w":0}},"zeta":2}])",
      ignored);
  ASSERT_TRUE(v) << v.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.alpha", "0.zeta", "1.inner.?.q", "2.lengths.k.w", "2.zeta"}));
}

TEST(RecordTree, ValueReaderAgreesWithTextReaderWithoutPositions) {
  const std::string_view inputs[] = {
      R"({"a":"x","c":3})", R"(["x",["p"],3])", R"(["x"])", R"({"a":"x"})", R"({"a":"x","c":300})",
      R"({"a":5,"c":1})",   R"("abc")",        R"({"a":"x","c":1.5})",
  };
  for (auto text : inputs) {
    auto from_text = from_json<fixture::Abc>(text);
    auto tree = json::parse(text);
    ASSERT_TRUE(tree);
    auto from_tree = records::from_value<fixture::Abc>(*tree);
    ASSERT_EQ(from_text.has_value(), from_tree.has_value()) << text;
    if (from_text) EXPECT_EQ(*from_text, *from_tree);
    else EXPECT_EQ(from_text.error().message, from_tree.error().to_string()) << text;
  }
  auto tree = json::parse(R"(["x",[],1,2])");
  EXPECT_EQ(records::from_value<fixture::Abc>(*tree).error().to_string(),
            "invalid length 4, expected fewer elements in array");
}

TEST(RecordWrite, SinksSeeTheSameKeys) {
  fixture::Holder h{"h", fixture::Abc{"x", {}, 1}, 5, true, fixture::Shade::DeepBlue, {{"b", {1, 2}}}, json::Value()};
  std::string compact = records::to_json(h);
  EXPECT_EQ(compact,
            R"({"id":"h","inner":{"a":"x","c":1},"count":5,"flag":true,"shade":"deep_blue","lengths":{"b":{"n":1,"d":2}}})");
  // The value tree holds the same members, in key order.
  EXPECT_EQ(json::to_compact(records::to_value(h)),
            R"({"count":5,"flag":true,"id":"h","inner":{"a":"x","c":1},"lengths":{"b":{"d":2,"n":1}},"shade":"deep_blue"})");
  EXPECT_EQ(records::to_json_pretty(fixture::Abc{"x", {"p", "q"}, 2}),
            "{\n  \"a\": \"x\",\n  \"b\": [\n    \"p\",\n    \"q\"\n  ],\n  \"c\": 2\n}");
  auto back = from_json<fixture::Holder>(compact);
  ASSERT_TRUE(back);
  EXPECT_EQ(records::to_json(*back), compact);
}

}  // namespace

namespace {

// Keeps short writes as bytes and large raw fragments as references, the way
// the undo history's segmented writer does.
class SegmentingOutput : public records::ByteOutput {
 public:
  struct Segment {
    bool reference;
    std::string text;
  };
  std::vector<Segment> segments;
  bool write(std::string_view bytes) override {
    if (!segments.empty() && !segments.back().reference) segments.back().text.append(bytes);
    else segments.push_back({false, std::string(bytes)});
    return true;
  }
  bool write_raw_fragment(std::string_view fragment) override {
    if (fragment.size() < 4096) return write(fragment);
    segments.push_back({true, std::string(fragment)});
    return true;
  }
};

class FailingOutput : public records::ByteOutput {
 public:
  bool write(std::string_view) override { return false; }
};

struct RawText {
  std::string text;
};

struct RawCodec {
  template <class S>
  static void write(S& s, const RawText& v) { s.raw(v.text); }
};

struct Page {
  std::string title;
  RawText body;
  RawText note;
};

}  // namespace

template <>
struct records::Describe<Page> {
  static constexpr std::string_view name = "Page";
  static constexpr auto fields = std::tuple{records::field("title", &Page::title),
                                            records::field_with<RawCodec>("body", &Page::body),
                                            records::field_with<RawCodec>("note", &Page::note)};
};

namespace {

TEST(RecordWrite, StreamOutputKeepsLargeRawFragmentsApart) {
  Page page{"p", {"[" + std::string(5000, '1') + "]"}, {R"({"short":true})"}};
  SegmentingOutput out;
  records::StreamSink sink(out);
  records::RecordCodec<Page>::write(sink, page);
  sink.flush();
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(out.segments.size(), 3u);
  EXPECT_EQ(out.segments[0].text, R"({"title":"p","body":)");
  EXPECT_TRUE(out.segments[1].reference);
  EXPECT_EQ(out.segments[2].text, R"(,"note":{"short":true}})");
  std::string joined;
  for (const auto& s : out.segments) joined += s.text;
  std::string compact;
  records::CompactSink plain(compact);
  records::RecordCodec<Page>::write(plain, page);
  EXPECT_EQ(joined, compact);
  // The value tree parses raw fragments into values.
  records::ValueSink tree;
  records::RecordCodec<Page>::write(tree, page);
  EXPECT_EQ(json::to_compact(*tree.take().get("note")), R"({"short":true})");

  FailingOutput failing;
  records::StreamSink broken(failing);
  records::RecordCodec<Page>::write(broken, page);
  broken.flush();
  EXPECT_FALSE(broken.ok());
}

}  // namespace

namespace {

struct Unresolved {
  bool ambiguous = false;
  std::string reason;
};
struct Omitted {
  bool omitted = false;
  std::string reason;
};
using Decision = std::variant<std::string, Unresolved, std::vector<std::string>, Omitted>;

struct Identity {
  std::string style_digest;
  std::string engine;
};
struct Approved {
  std::uint64_t revision = 0;
  Identity identity;
};
struct Item {
  std::string code;
  std::map<std::string, json::Value> rest;
};

}  // namespace

template <>
struct records::Describe<Unresolved> {
  static constexpr std::string_view name = "Unresolved";
  static constexpr auto fields = std::tuple{records::field("ambiguous", &Unresolved::ambiguous),
                                            records::field("reason", &Unresolved::reason)};
};
template <>
struct records::Describe<Omitted> {
  static constexpr std::string_view name = "Omitted";
  static constexpr auto fields =
      std::tuple{records::field("omitted", &Omitted::omitted), records::field("reason", &Omitted::reason)};
};
template <>
struct records::UntaggedDescribe<Decision> {
  static constexpr std::string_view name = "Decision";
  static constexpr bool untagged = true;
};
template <>
struct records::Describe<Identity> {
  static constexpr std::string_view name = "Identity";
  static constexpr auto fields = std::tuple{records::field("style_digest", &Identity::style_digest),
                                            records::field("engine", &Identity::engine)};
};
template <>
struct records::Describe<Approved> {
  static constexpr std::string_view name = "Approved";
  static constexpr auto fields = std::tuple{records::field("revision", &Approved::revision),
                                            records::field("identity", &Approved::identity).flatten()};
};
template <>
struct records::Describe<Item> {
  static constexpr std::string_view name = "Item";
  static constexpr auto fields =
      std::tuple{records::field("code", &Item::code), records::field("rest", &Item::rest).flatten()};
};

namespace {

TEST(RecordText, UntaggedTriesFormsInOrder) {
  const Case cases[] = {
      {R"("p1")", R"("p1")"},
      {R"([])", R"([])"},
      {R"([true,"why"])", R"({"ambiguous":true,"reason":"why"})"},
      {R"(["a","b"])", R"(["a","b"])"},
      {R"({"omitted":true,"reason":"r"})", R"({"omitted":true,"reason":"r"})"},
      {R"({"ambiguous":false,"omitted":true,"reason":"r"})", R"({"ambiguous":false,"reason":"r"})"},
      {R"(3)", "data did not match any variant of untagged enum Decision at line 1 column 1"},
      {R"([{"x":1},)", "EOF while parsing a value at line 1 column 9"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<Decision>(c.input), c.expected) << c.input;
  EXPECT_EQ(read_back<std::vector<Decision>>(R"(["a",null ])"),
            "data did not match any variant of untagged enum Decision at line 1 column 11");
}

TEST(RecordText, FlattenedMembers) {
  const Case cases[] = {
      {R"({"engine":"e","revision":3,"x":1,"style_digest":"s"})", R"({"revision":3,"style_digest":"s","engine":"e"})"},
      {R"({"engine":"e"})", "missing field `revision` at line 1 column 14"},
      {R"({"revision":1,"style_digest":"s"})", "missing field `engine` at line 1 column 33"},
      {R"({"revision":1,"engine":"a","engine":"b","style_digest":"s"})",
       "duplicate field `engine` at line 1 column 59"},
      {R"({"revision":1,"revision":2})", "duplicate field `revision` at line 1 column 24"},
      {R"([1,"s","e"])", "invalid type: sequence, expected struct Approved at line 1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<Approved>(c.input), c.expected) << c.input;
  EXPECT_EQ(read_back<Item>(R"({"z":[1],"code":"c","a":{"q":1},"z":2})"), R"({"code":"c","a":{"q":1},"z":2})");
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<Approved>(R"({"revision":1,"style_digest":"s","engine":"e","lost":1})", ignored));
  EXPECT_TRUE(ignored.empty());
  auto tree = json::parse(R"({"revision":1,"style_digest":"s","engine":"e"})");
  EXPECT_EQ(records::to_json(*records::from_value<Approved>(*tree)), R"({"revision":1,"style_digest":"s","engine":"e"})");
}

}  // namespace

namespace {

struct TieTo {
  std::string to;
};
struct Chord {
  std::string text;
  bool visible = true;
};
struct Gap {};
using Mark = std::variant<TieTo, Gap, Chord>;

}  // namespace

template <>
struct records::Describe<TieTo> {
  static constexpr std::string_view name = "Mark::Tie";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("to", &TieTo::to)};
};
template <>
struct records::Describe<Chord> {
  static constexpr std::string_view name = "Mark::Chord";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("text", &Chord::text),
                                            records::field("visible", &Chord::visible).defaulted(+[] { return true; })};
};
template <>
struct records::ExternalDescribe<Mark> {
  static constexpr std::string_view name = "Mark";
  static constexpr bool external = true;
  static constexpr std::array<std::string_view, 3> tags{"Tie", "Gap", "Chord"};
};

namespace {

TEST(RecordText, ExternallyTaggedVariants) {
  const Case cases[] = {
      {R"({"Tie":{"to":"e2"}})", R"({"Tie":{"to":"e2"}})"},
      {R"({ "Tie" : ["e2"] })", R"({"Tie":{"to":"e2"}})"},
      {R"("Gap")", R"("Gap")"},
      {R"({"Gap":null})", R"("Gap")"},
      {R"({"Chord":{"text":"C7"}})", R"({"Chord":{"text":"C7","visible":true}})"},
      {R"({"Tie":[]})", "invalid length 0, expected struct variant Mark::Tie with 1 element at line 1 column 9"},
      {R"({"Tie":null})", "invalid type: null, expected struct variant Mark::Tie at line 1 column 11"},
      {R"({"Tie":["a","b"]})", "trailing characters at line 1 column 13"},
      {R"("Tie")", "invalid type: unit variant, expected struct variant at line 1 column 5"},
      {R"({"tie":{}})", "unknown variant `tie`, expected one of `Tie`, `Gap`, `Chord` at line 1 column 6"},
      {R"({"Gap":1})", "invalid type: integer `1`, expected unit at line 1 column 8"},
      {R"({"Tie":{"to":"a"},"Gap":null})", "expected value at line 1 column 17"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<Mark>(c.input), c.expected) << c.input;
  EXPECT_EQ(read_back<std::vector<Mark>>(R"(["Tie", "Gap"])"),
            "invalid type: unit variant, expected struct variant at line 1 column 8");
  EXPECT_EQ(read_back<std::vector<Mark>>(R"(["Tie"] )"),
            "invalid type: unit variant, expected struct variant at line 1 column 7");
  auto tree = json::parse(R"({"Tie":["e2"]})");
  EXPECT_EQ(records::from_value<Mark>(*tree).error().to_string(), "invalid type: sequence, expected struct variant");
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<std::vector<Mark>>(R"([{"Tie":{"to":"a","x":1}}])", ignored));
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()), std::vector<std::string>{"0.Tie.x"});
}

}  // namespace
