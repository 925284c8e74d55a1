#pragma once
// The operations every record sink offers; each writer is written against
// this concept and each sink is checked against it where it is declared.
//
// ok(); null_value() (unit, JSON null); none() / some() (an absent optional
// that is written, a present one); boolean; u8..u64, i8..i64; f64; str;
// begin_struct(name) field(key) end_struct(); begin_seq() element() end_seq();
// begin_map() map_key() map_value() end_map(); unit_variant(enum, index, tag);
// begin_struct_variant(enum, index, tag) end_struct_variant();
// value(json::Value); raw(json text).

#include <concepts>
#include <cstdint>
#include <string_view>

#include "json/value.h"

namespace records {

template <class S>
concept RecordSink = requires(S& s, std::string_view text, std::uint32_t index, const json::Value& v) {
  { s.ok() } -> std::convertible_to<bool>;
  s.null_value();
  s.none();
  s.some();
  s.boolean(true);
  s.u8(std::uint8_t{});
  s.u16(std::uint16_t{});
  s.u32(std::uint32_t{});
  s.u64(std::uint64_t{});
  s.i8(std::int8_t{});
  s.i16(std::int16_t{});
  s.i32(std::int32_t{});
  s.i64(std::int64_t{});
  s.f64(0.0);
  s.str(text);
  s.begin_struct(text);
  s.field(text);
  s.end_struct();
  s.begin_seq();
  s.element();
  s.end_seq();
  s.begin_map();
  s.map_key();
  s.map_value();
  s.end_map();
  s.unit_variant(text, index, text);
  s.begin_struct_variant(text, index, text);
  s.end_struct_variant();
  s.value(v);
  s.raw(text);
};

}  // namespace records
