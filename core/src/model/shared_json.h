#pragma once
// A shared holder has no JSON form of its own: it is written exactly as the
// value it holds, and a value read is put into new storage.

#include "model/shared.h"
#include "records/codec.h"

template <class T>
struct records::Codec<model::Shared<T>> {
  static Result<model::Shared<T>> read(TextIn& in, const KeyPath* path) {
    auto v = Codec<T>::read(in, path);
    if (!v) return std::unexpected(v.error());
    return model::Shared<T>(std::move(*v));
  }
  template <class Node>
  static Result<model::Shared<T>> read_tree(const Node& n) {
    auto v = Codec<T>::read_tree(n);
    if (!v) return std::unexpected(v.error());
    return model::Shared<T>(std::move(*v));
  }
  template <class S>
  static void write(S& s, const model::Shared<T>& v) {
    Codec<T>::write(s, *v);
  }
};
