#pragma once
// A verbatim value goes into every sink as a raw fragment: text output copies
// it, a value tree parses it, the fingerprint hashes the raw marker and the
// text. Reading one takes any JSON value and keeps its compact text.

#include "json/writer.h"
#include "model/verbatim.h"
#include "records/record.h"

template <>
struct records::Codec<model::Verbatim> {
  static Result<model::Verbatim> read(TextIn& in, const KeyPath* path) {
    auto v = Codec<json::Value>::read(in, path);
    if (!v) return std::unexpected(v.error());
    return model::Verbatim{json::to_compact(*v)};
  }
  template <class Node>
  static Result<model::Verbatim> read_tree(const Node& n) {
    auto v = Codec<json::Value>::read_tree(n);
    if (!v) return std::unexpected(v.error());
    return model::Verbatim{json::to_compact(*v)};
  }
  template <class S>
  static void write(S& s, const model::Verbatim& v) {
    s.raw(v.text);
  }
};
