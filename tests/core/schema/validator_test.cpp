// The validator's keyword subset, messages, pointers and array skipping.

#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"
#include "schema/contract.h"

namespace {

json::Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text << ": " << (v ? "" : v.error().to_string());
  return v ? std::move(*v) : json::Value();
}

// Validates `value` against the schema document's root node.
schema::Check check(std::string_view schema_text, std::string_view value_text) {
  json::Value root = J(schema_text);
  json::Value value = J(value_text);
  return schema::validate(root, root, value, "");
}

struct Case {
  const char* schema;
  const char* value;
  const char* message;  // null: passes
  const char* pointer;
};

void run(const Case& c) {
  auto r = check(c.schema, c.value);
  if (!c.message) {
    EXPECT_TRUE(r.has_value()) << c.schema << " / " << c.value << ": " << r.error().debug();
    return;
  }
  ASSERT_FALSE(r.has_value()) << c.schema << " / " << c.value << " passed";
  EXPECT_EQ(r.error().message, c.message) << c.schema << " / " << c.value;
  EXPECT_EQ(r.error().pointer, c.pointer) << c.schema << " / " << c.value;
}

TEST(SchemaValidator, NumberAndIntegerLimits) {
  const Case cases[] = {
      {R"({"type":"integer","minimum":0.5})", "0", nullptr, nullptr},
      {R"({"type":"integer","minimum":0.5})", "-1", "minimum", "/"},
      {R"({"type":"integer","exclusiveMinimum":0})", "0", nullptr, nullptr},
      {R"({"type":"number","exclusiveMinimum":0})", "0", "exclusiveMinimum", "/"},
      {R"({"type":"number","minimum":1,"maximum":0})", "0.5", "minimum", "/"},
      {R"({"type":"integer"})", "2.0", "expected integer", "/"},
      {R"({"type":"number"})", "2.0", nullptr, nullptr},
      {R"({"type":"number"})", "\"2\"", "expected number", "/"},
      // Integers compare exactly in 128 bits, not as doubles.
      {R"({"type":"integer","maximum":9007199254740992})", "9007199254740993", "maximum", "/"},
      {R"({"type":"number","maximum":9007199254740992})", "9007199254740993", nullptr, nullptr},
      {R"({"type":"integer","maximum":18446744073709551615})", "18446744073709551615", nullptr, nullptr},
      {R"({"type":"integer","maximum":18446744073709551614})", "18446744073709551615", "maximum", "/"},
      {R"({"type":"integer","minimum":-9223372036854775808})", "-9223372036854775808", nullptr, nullptr},
      {R"({"type":"integer","minimum":-9223372036854775807})", "-9223372036854775808", "minimum", "/"},
      // Float bounds truncate toward zero and saturate.
      {R"({"type":"integer","maximum":1e300})", "18446744073709551615", nullptr, nullptr},
      {R"({"type":"integer","minimum":-1e300})", "-9223372036854775808", nullptr, nullptr},
      {R"({"type":"integer","maximum":-0.5})", "0", nullptr, nullptr},
      {R"({"type":"integer","maximum":-1.5})", "0", "maximum", "/"},
      // Limits that are not numbers count for nothing.
      {R"({"type":"integer","minimum":"5"})", "1", nullptr, nullptr},
      // An integer too large for 64 bits is a float.
      {R"({"type":"integer"})", "18446744073709551616", "expected integer", "/"},
  };
  for (const Case& c : cases) run(c);
}

TEST(SchemaValidator, TypesConstEnumAndUnions) {
  const Case cases[] = {
      {R"({"type":["string","null"]})", "42", nullptr, nullptr},
      {R"({"type":"whatever"})", "42", nullptr, nullptr},
      {R"({"type":"null"})", "false", "expected null", "/"},
      {R"({"type":"boolean"})", "null", "expected boolean", "/"},
      {R"({"type":"string"})", "1", "expected string", "/"},
      {R"({"type":"array"})", "{}", "expected array", "/"},
      {R"({"type":"object"})", "[]", "expected object", "/"},
      {R"({"const":1})", "1.0", "const mismatch", "/"},
      {R"({"const":1})", "1", nullptr, nullptr},
      {R"({"const":{"a":[1,2]}})", "{\"a\":[1,2]}", nullptr, nullptr},
      {R"({"enum":[]})", "null", "enum mismatch", "/"},
      {R"({"enum":["a",2]})", "2", nullptr, nullptr},
      {R"({"oneOf":[{},{}]})", "1", "oneOf failed", "/"},
      {R"({"anyOf":[]})", "1", "anyOf failed", "/"},
      {R"({"anyOf":[{"type":"string"},{"type":"integer"}]})", "1", nullptr, nullptr},
      {R"({"anyOf":[{"type":"string"},{"type":"integer"}]})", "null", "expected integer", "/"},
      {R"({"oneOf":[{"type":"integer"},{"minimum":0}]})", "1", "oneOf failed", "/"},
      {R"({"not":{"type":"string"}})", "\"x\"", "not failed", "/"},
      {R"({"not":{"type":"string"}})", "1", nullptr, nullptr},
      {R"({"allOf":[{"type":"integer"},{"minimum":3}]})", "2", nullptr, nullptr},
      {R"({"allOf":[{"type":"integer"},{"type":"integer","minimum":3}]})", "2", "minimum", "/"},
      // if/then/else; the error of "if" itself is never reported.
      {R"({"if":{"type":"string"},"then":{"const":"a"},"else":{"const":1}})", "\"b\"", "const mismatch", "/"},
      {R"({"if":{"type":"string"},"then":{"const":"a"},"else":{"const":1}})", "1", nullptr, nullptr},
      {R"({"if":{"type":"string"},"then":{"const":"a"}})", "2", nullptr, nullptr},
      // Keywords outside the subset, and members of the wrong kind, do nothing.
      {R"({"multipleOf":3,"uniqueItems":true,"type":"integer"})", "7", nullptr, nullptr},
      {R"({"enum":"a"})", "1", nullptr, nullptr},
      {R"({"items":{"type":"string"}})", "[1]", nullptr, nullptr},
      {R"({"$ref":5})", "1", nullptr, nullptr},
  };
  for (const Case& c : cases) run(c);
}

TEST(SchemaValidator, ObjectsAndArrays) {
  const Case cases[] = {
      {R"({"required":["a"]})", "[]", "expected object", "/"},
      {R"({"required":["a"]})", "{}", "missing required a", "/"},
      {R"({"required":[1]})", "{\"a\":1}", "missing required ", "/"},
      {R"({"properties":{"a":{"type":"string"}},"additionalProperties":false})", "{\"b\":1}", "additional property", "/b"},
      {R"({"properties":{"a":{"type":"string"}},"additionalProperties":false})", "{\"a\":1}", "expected string", "/a"},
      {R"({"additionalProperties":{"type":"integer"}})", "{\"a\":1,\"b\":\"x\"}", "expected integer", "/b"},
      // Members are visited in key order: the first fault by key is reported.
      {R"({"type":"object","properties":{"b":{"type":"string"},"a":{"type":"string"}}})", "{\"b\":1,\"a\":2}",
       "expected string", "/a"},
      // With a "type", object keywords count only for type "object".
      {R"({"type":"string","required":["a"]})", "\"x\"", nullptr, nullptr},
      {R"({"type":"array","minItems":2})", "[1]", "minItems", "/"},
      {R"({"type":"array","maxItems":1})", "[1,2]", "maxItems", "/"},
      {R"({"type":"array","minItems":1.0})", "[]", nullptr, nullptr},
      {R"({"type":"array","items":{"type":"integer"}})", "[1,2,\"x\"]", "expected integer", "/2"},
      {R"({"type":"object","properties":{"events":{"type":"array","items":{"type":"object","properties":{"pitch":{"type":"integer"}}}}}})",
       R"({"events":[{"pitch":1},{"pitch":2},{"pitch":"C"}]})", "expected integer", "/events/2/pitch"},
      // Keys are not escaped in pointers.
      {R"({"properties":{"a/b":{"type":"string"}}})", "{\"a/b\":1}", "expected string", "/a/b"},
  };
  for (const Case& c : cases) run(c);
}

TEST(SchemaValidator, StringsAndPatterns) {
  struct StringCase {
    std::string schema, value;
    const char* message;
    const char* pointer;
  };
  const StringCase cases[] = {
      {R"({"type":"string","minLength":3})", "\"n\u00e9e\"", nullptr, nullptr},
      {R"({"type":"string","maxLength":3})", "\"n\u00e9e\"", nullptr, nullptr},
      {R"({"type":"string","minLength":4})", "\"n\u00e9e\"", "minLength", "/"},
      {R"({"type":"string","maxLength":0})", "\"\\ud83d\\ude00\"", "maxLength", "/"},
      {R"({"type":"string","pattern":"^[a-f0-9]{64}$"})", "\"" + std::string(64, 'a') + "\"", nullptr, nullptr},
      {R"({"type":"string","pattern":"^[a-f0-9]{64}$"})", "\"" + std::string(64, 'A') + "\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[a-f0-9]{64}$"})", "\"" + std::string(63, 'a') + "\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[0-9a-f]{40}$"})", "\"" + std::string(40, '0') + "\"", nullptr, nullptr},
      {R"({"type":"string","pattern":"^[0-9a-f]{40}$"})", "\"" + std::string(40, 'g') + "\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[a-z0-9_]{1,64}$"})", "\"snake_case_9\"", nullptr, nullptr},
      {R"({"type":"string","pattern":"^[a-z0-9_]{1,64}$"})", "\"\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[a-z0-9_]{1,64}$"})", "\"Camel\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[a-z0-9_]{1,64}$"})", "\"" + std::string(65, 'a') + "\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[A-Za-z0-9_-]{1,128}$"})", "\"Ab-9_x\"", nullptr, nullptr},
      {R"({"type":"string","pattern":"^[A-Za-z0-9_-]{1,128}$"})", "\"a b\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^[A-Za-z0-9_-]{1,128}$"})", "\"" + std::string(129, 'a') + "\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$"})", "\"REQ-AB-1234\"", nullptr, nullptr},
      {R"({"type":"string","pattern":"^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$"})", "\"REQ-ABCD-0000z\"", nullptr, nullptr},
      {R"({"type":"string","pattern":"^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$"})", "\"REQ-A-1234\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$"})", "\"REQ-ABCDE-1234\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$"})", "\"REQ-AB-1234yz\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$"})", "\"REQ-AB-123\"", "pattern", "/"},
      {R"({"type":"string","pattern":"^x$"})", "\"x\"", "unenforced pattern ^x$", "/"},
      // Patterns count only under type "string".
      {R"({"pattern":"^x$"})", "\"x\"", nullptr, nullptr},
  };
  for (const StringCase& c : cases) run(Case{c.schema.c_str(), c.value.c_str(), c.message, c.pointer});
}

TEST(SchemaValidator, DiscriminatedUnionReportsTheMatchingBranch) {
  const char* schema = R"({"oneOf":[
    {"type":"object","required":["duration"],"properties":{"type":{"const":"rest"}}},
    {"type":"object","required":["pitch"],"properties":{"type":{"const":"note"}}}]})";
  // Fails both; the "rest" branch names the fault although "note" failed later.
  run({schema, R"({"type":"rest"})", "missing required duration", "/"});
  run({schema, R"({"type":"note"})", "missing required pitch", "/"});
  // No branch for this type: the last branch's error.
  run({schema, R"({"type":"chord"})", "missing required pitch", "/"});
  run({schema, R"({"type":"chord","pitch":1})", "const mismatch", "/type"});
  run({schema, R"({"type":"rest","duration":1})", nullptr, nullptr});
  // Without a discriminator every branch is walked; the last error is reported.
  run({schema, R"({"duration":1,"pitch":2})", "oneOf failed", "/"});
  run({schema, "5", "expected object", "/"});
}

TEST(SchemaValidator, References) {
  const char* schema = R"({"$defs":{"name":{"type":"string"},"a~b":{"type":"integer"},"list":[{"type":"null"}],
      "loop":{"$ref":"#/$defs/loop2"},"loop2":{"$ref":"#/$defs/loop"},
      "spin":{"allOf":[{"$ref":"#/$defs/spin"}]},
      "tree":{"type":"array","items":{"$ref":"#/$defs/tree"}}},
    "properties":{
      "n":{"$ref":"#/$defs/name"}, "missing":{"$ref":"#/$defs/nope"}, "escaped":{"$ref":"#/$defs/a~0b"},
      "indexed":{"$ref":"#/$defs/list/0"}, "whole":{"$ref":"#"}, "bad":{"$ref":"$defs/name"},
      "loop":{"$ref":"#/$defs/loop"}, "spin":{"$ref":"#/$defs/spin"}, "tree":{"$ref":"#/$defs/tree"}}})";
  run({schema, R"({"n":"x"})", nullptr, nullptr});
  run({schema, R"({"n":1})", "expected string", "/n"});
  run({schema, R"({"missing":1})", "unresolved $ref #/$defs/nope", "/missing"});
  run({schema, R"({"escaped":"x"})", "expected integer", "/escaped"});
  run({schema, R"({"indexed":1})", "expected null", "/indexed"});
  run({schema, R"({"whole":{"n":2}})", "expected string", "/whole/n"});
  run({schema, R"({"bad":1})", "unresolved $ref $defs/name", "/bad"});
  // Reference cycles end in an error, not in a crash.
  run({schema, R"({"loop":1})", "recursion limit exceeded", "/loop"});
  run({schema, R"({"spin":1})", "recursion limit exceeded", "/spin"});
  run({schema, R"({"tree":[[[]],[]]})", nullptr, nullptr});

  json::Value root = J(schema);
  EXPECT_EQ(schema::resolve_ref(root, "#"), &root);
  EXPECT_EQ(schema::resolve_ref(root, ""), nullptr);
  EXPECT_EQ(schema::resolve_ref(root, "#/$defs/list/01"), nullptr);
  EXPECT_EQ(schema::resolve_ref(root, "#/$defs/list/1"), nullptr);
  EXPECT_NE(schema::resolve_ref(root, "#/$defs/a~0b"), nullptr);
  EXPECT_EQ(schema::resolve_ref(root, "#/$defs/a~2b"), nullptr);
}

TEST(SchemaValidator, PointerPrefixAndDebugForm) {
  json::Value root = J(R"({"type":"string"})");
  auto r = schema::validate(root, root, json::Value(1), "/event");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().pointer, "/event");
  EXPECT_EQ(r.error().debug(), R"(SchemaError { pointer: "/event", message: "expected string" })");
  EXPECT_EQ((schema::SchemaError{"/a", "say \"hi\"\\"}).debug(),
            R"(SchemaError { pointer: "/a", message: "say \"hi\"\\" })");
}

TEST(SchemaValidator, HostileValuesAreRefusedNotCrashed) {
  json::Value root = J(R"({"$defs":{"nest":{"type":"array","items":{"$ref":"#/$defs/nest"}}},"$ref":"#/$defs/nest"})");
  // Deeper than any parsed text can be: built by hand.
  json::Value deep = json::Value(json::Array{});
  for (int i = 0; i < 3000; ++i) {
    json::Array wrap;
    wrap.push_back(std::move(deep));
    deep = json::Value(std::move(wrap));
  }
  auto r = schema::validate(root, root, deep, "");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "recursion limit exceeded");
  EXPECT_TRUE(r.error().pointer.starts_with("/0/0/0/"));

  // Parsed text this deep is refused by the reader already.
  std::string text(200, '[');
  text += std::string(200, ']');
  EXPECT_FALSE(json::parse(text).has_value());

  // A huge array is walked to its fault.
  json::Array big(300000, json::Value(7));
  big.back() = json::Value("x");
  json::Value ints = J(R"({"type":"array","items":{"type":"integer"}})");
  r = schema::validate(ints, ints, json::Value(std::move(big)), "");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().pointer, "/299999");
}

TEST(SchemaValidator, UnchangedArrayItemsAreSkipped) {
  json::Value root = J(R"({"type":"object","properties":{"items":{"type":"array","items":
      {"type":"object","required":["id"],"properties":{"v":{"type":"integer"}}}}}})");
  json::Value before = J(R"({"items":[{"id":"a","v":1},{"id":"b","v":2},{"id":"c","v":3},{"id":"d","v":4}]})");
  // "b" changed, "c" and "d" swapped places.
  json::Value after = J(R"({"items":[{"id":"a","v":1},{"id":"b","v":9},{"id":"d","v":4},{"id":"c","v":3}]})");
  schema::WalkStats stats;
  ASSERT_TRUE(schema::walk(root, root, after, &before, schema::Ptr::root(""), &stats));
  EXPECT_EQ(stats.items_walked, 1u);
  EXPECT_EQ(stats.items_skipped, 3u);

  // The result does not depend on the earlier version: a fault is still found.
  json::Value bad = J(R"({"items":[{"id":"a","v":1},{"id":"b","v":"x"},{"id":"d","v":4},{"id":"c","v":3}]})");
  auto r = schema::walk(root, root, bad, &before, schema::Ptr::root(""));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().pointer, "/items/1/v");

  // Elements without ids pair by position.
  json::Value plain = J(R"({"type":"array","items":{"type":"integer"}})");
  stats = {};
  json::Value earlier = J("[1,2,5]");
  ASSERT_TRUE(schema::walk(plain, plain, J("[1,2,3,4]"), &earlier, schema::Ptr::root(""), &stats));
  EXPECT_EQ(stats.items_walked, 2u);
  EXPECT_EQ(stats.items_skipped, 2u);
}

}  // namespace

namespace {

// A loaded schema walks unions through its index of branch "type" constants;
// the answers must be those of the plain walk, branch for branch.
TEST(SchemaValidator, IndexedUnionsAnswerLikeThePlainWalk) {
  const char* schema = R"({"oneOf":[
    {"type":"object","required":["a"],"properties":{"type":{"const":"x"},"a":{"type":"integer"}}},
    {"properties":{"type":{"const":"y"}}},
    {"type":"object","properties":{"type":{"type":"string","const":"x"},"b":{"type":"string"}}},
    {"required":["c"]},
    {"type":"string"},
    {"type":"weird","properties":{"type":{"const":"z"}}},
    {"$ref":"#/$defs/w","properties":{"type":{"const":"w"}}}],
    "$defs":{"w":{"type":"object","required":["w"]}}})";
  json::Value root = J(schema);
  schema::ContractSchema loaded(root);
  const char* values[] = {
      R"({"type":"x","a":1})", R"({"type":"x"})", R"({"type":"x","a":"s","b":2})", R"({"type":"y"})",
      R"({"type":"y","c":1})", R"({"type":"z"})", R"({"type":"w"})", R"({"type":"w","w":1})", R"({"type":"q"})",
      R"({"type":"q","c":1})", R"({"type":5})", R"({})", R"("s")", "3",
  };
  for (const char* text : values) {
    json::Value v = J(text);
    auto plain = schema::validate(root, root, v, "/p");
    auto indexed = loaded.walk(loaded.root(), v, nullptr, schema::Ptr::root("/p"));
    ASSERT_EQ(plain.has_value(), indexed.has_value()) << text;
    if (!plain) {
      EXPECT_EQ(plain.error(), indexed.error()) << text;
    }
  }
  // anyOf too.
  std::string any = schema;
  any.replace(any.find("oneOf"), 5, "anyOf");
  json::Value any_root = J(any);
  schema::ContractSchema any_loaded(any_root);
  for (const char* text : values) {
    json::Value v = J(text);
    auto plain = schema::validate(any_root, any_root, v, "");
    auto indexed = any_loaded.walk(any_loaded.root(), v, nullptr, schema::Ptr::root(""));
    ASSERT_EQ(plain.has_value(), indexed.has_value()) << text;
    if (!plain) {
      EXPECT_EQ(plain.error(), indexed.error()) << text;
    }
  }
}

}  // namespace
