#pragma once
// The answer cache's document fingerprint: the record writers run against a
// sink that streams a one-byte tag per event and the event's payload into a
// seedless 64-bit hasher, so the fingerprint covers exactly what the JSON form
// writes, in the same order, without producing any text.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "json/value.h"

namespace jobs::answer_cache {

// Fast, deterministic 64-bit streaming hash with fixed constants. Integers
// are packed into a 128-bit buffer that is folded into the state when full;
// byte strings are folded in at once together with their length.
class Hasher {
 public:
  void write_u8(std::uint8_t v) { put(v, 8); }
  void write_u16(std::uint16_t v) { put(v, 16); }
  void write_u32(std::uint32_t v) { put(v, 32); }
  void write_u64(std::uint64_t v) { put(v, 64); }
  void write_bytes(std::string_view bytes);
  std::uint64_t finish() const;

 private:
  static std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
    unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
  }
  void put(std::uint64_t v, int width) {
    if (bits_ + width > 128) flush();
    buffer_ |= static_cast<unsigned __int128>(v) << bits_;
    bits_ += width;
  }
  void flush();

  std::uint64_t state_ = 0x243f6a8885a308d3ull;
  unsigned __int128 buffer_ = 0;
  int bits_ = 0;
};

// Tags of the serialization events.
enum class Tag : std::uint8_t {
  Bool = 1,
  I8 = 2,
  I16 = 3,
  I32 = 4,
  I64 = 5,
  U8 = 7,
  U16 = 8,
  U32 = 9,
  U64 = 10,
  F64 = 13,
  Text = 15,
  None = 17,
  Some = 18,
  Unit = 19,
  UnitVariant = 21,
  SeqBegin = 24,
  SeqEnd = 25,
  MapBegin = 32,
  MapKey = 33,
  MapValue = 34,
  MapEnd = 35,
  StructBegin = 36,
  StructField = 37,
  StructEnd = 38,
  StructVariantBegin = 39,
  StructVariantEnd = 40,
  Element = 41,
  RawFragment = 42,
};

inline constexpr const char* kHashSerError = "fingerprint serialization failed";

// A record sink (see records/sink.h) that hashes instead of writing.
class HashSerializer {
 public:
  bool ok() const { return ok_; }
  // The fingerprint; meaningful only when ok().
  std::uint64_t finish() const { return hasher_.finish(); }

  void null_value() { tag(Tag::Unit); }
  void none() { tag(Tag::None); }
  void some() { tag(Tag::Some); }
  void boolean(bool b) {
    tag(Tag::Bool);
    hasher_.write_u8(b ? 1 : 0);
  }
  void u8(std::uint8_t v) { tag(Tag::U8), hasher_.write_u8(v); }
  void u16(std::uint16_t v) { tag(Tag::U16), hasher_.write_u16(v); }
  void u32(std::uint32_t v) { tag(Tag::U32), hasher_.write_u32(v); }
  void u64(std::uint64_t v) { tag(Tag::U64), hasher_.write_u64(v); }
  void i8(std::int8_t v) { tag(Tag::I8), hasher_.write_u8(static_cast<std::uint8_t>(v)); }
  void i16(std::int16_t v) { tag(Tag::I16), hasher_.write_u16(static_cast<std::uint16_t>(v)); }
  void i32(std::int32_t v) { tag(Tag::I32), hasher_.write_u32(static_cast<std::uint32_t>(v)); }
  void i64(std::int64_t v) { tag(Tag::I64), hasher_.write_u64(static_cast<std::uint64_t>(v)); }
  void f64(double v);
  void str(std::string_view s) {
    tag(Tag::Text);
    text(s);
  }

  void begin_struct(std::string_view name) {
    tag(Tag::StructBegin);
    text(name);
  }
  void field(std::string_view key) {
    tag(Tag::StructField);
    text(key);
  }
  void end_struct() { tag(Tag::StructEnd); }
  void begin_seq() { tag(Tag::SeqBegin); }
  void element() { tag(Tag::Element); }
  void end_seq() { tag(Tag::SeqEnd); }
  void begin_map() { tag(Tag::MapBegin); }
  void map_key() { tag(Tag::MapKey); }
  void map_value() { tag(Tag::MapValue); }
  void end_map() { tag(Tag::MapEnd); }
  void unit_variant(std::string_view enum_name, std::uint32_t index, std::string_view variant) {
    tag(Tag::UnitVariant);
    variant_head(enum_name, index, variant);
  }
  void begin_struct_variant(std::string_view enum_name, std::uint32_t index, std::string_view variant) {
    tag(Tag::StructVariantBegin);
    variant_head(enum_name, index, variant);
  }
  void end_struct_variant() { tag(Tag::StructVariantEnd); }
  // A JSON value inside a record, hashed by its kind.
  void value(const json::Value& v);
  // A finished JSON fragment, fed as one piece.
  void raw(std::string_view fragment) {
    tag(Tag::RawFragment);
    text(fragment);
  }

 private:
  void tag(Tag t) { hasher_.write_u8(static_cast<std::uint8_t>(t)); }
  void text(std::string_view s) {
    hasher_.write_u64(s.size());
    hasher_.write_bytes(s);
  }
  void variant_head(std::string_view enum_name, std::uint32_t index, std::string_view variant) {
    text(enum_name);
    hasher_.write_u32(index);
    text(variant);
  }

  Hasher hasher_;
  bool ok_ = true;
};

}  // namespace jobs::answer_cache
