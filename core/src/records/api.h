#pragma once
// Entry points: read a whole JSON text (plain, or collecting the paths of
// keys no field takes), read a parsed value, write compact or indented text,
// build a value tree.

#include <string>
#include <string_view>

#include "json/reader.h"
#include "records/codec.h"
#include "records/sink.h"

namespace records {

// An error that reaches the top without a position (a record's own check,
// a variant body read from its buffered copy) takes the place the reader has
// reached, as it would inside any enclosing value.
template <class T, class C = Codec<T>>
Result<T> from_json(std::string_view text) {
  json::Reader r(text);
  TextIn in{r, nullptr};
  auto v = C::read(in, nullptr);
  if (!v) return std::unexpected(r.fix_position(std::move(v.error())));
  if (auto e = r.end(); !e) return std::unexpected(e.error());
  return v;
}

// Every key that no field takes is added to `ignored` with its path.
template <class T, class C = Codec<T>>
Result<T> from_json_tracked(std::string_view text, IgnoredKeySet& ignored) {
  json::Reader r(text);
  TextIn in{r, &ignored};
  KeyPath root;
  auto v = C::read(in, &root);
  if (!v) return std::unexpected(r.fix_position(std::move(v.error())));
  if (auto e = r.end(); !e) return std::unexpected(e.error());
  return v;
}

template <class T, class C = Codec<T>>
Result<T> from_value(const json::Value& v) {
  return C::read_tree(v);
}

template <class T, class C = Codec<T>>
void append_json(std::string& out, const T& v) {
  CompactSink s(out);
  C::write(s, v);
}

template <class T, class C = Codec<T>>
std::string to_json(const T& v) {
  std::string out;
  append_json<T, C>(out, v);
  return out;
}

template <class T, class C = Codec<T>>
std::string to_json_pretty(const T& v) {
  std::string out;
  PrettySink s(out);
  C::write(s, v);
  return out;
}

template <class T, class C = Codec<T>>
json::Value to_value(const T& v) {
  ValueSink s;
  C::write(s, v);
  return s.take();
}

}  // namespace records
