#pragma once
// A plain shared reference to a large read-only value (an imported source
// kept for re-export): copies share the allocation, a changed value is a new
// allocation, and comparison looks inside only when the two differ in identity.

#include <memory>
#include <utility>

#include "records/codec.h"

namespace model {

template <class T>
class SharedRef {
 public:
  SharedRef() = default;  // absent
  explicit SharedRef(T value) : p_(std::make_shared<const T>(std::move(value))) {}
  explicit SharedRef(std::shared_ptr<const T> p) : p_(std::move(p)) {}

  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const T& operator*() const { return *p_; }
  const T* operator->() const { return p_.get(); }
  const std::shared_ptr<const T>& ptr() const { return p_; }
  std::weak_ptr<const T> weak() const { return p_; }

  friend bool operator==(const SharedRef& a, const SharedRef& b) {
    if (a.p_ == b.p_) return true;
    if (!a.p_ || !b.p_) return false;
    return *a.p_ == *b.p_;
  }

 private:
  std::shared_ptr<const T> p_;
};

}  // namespace model

// Written as the value it refers to, or null when absent; null reads as absent.
template <class T>
struct records::Codec<model::SharedRef<T>> {
  static Result<model::SharedRef<T>> read(TextIn& in, const KeyPath* path) {
    auto v = OptionCodec<T>::read(in, path);
    if (!v) return std::unexpected(v.error());
    return wrap(std::move(*v));
  }
  template <class Node>
  static Result<model::SharedRef<T>> read_tree(const Node& n) {
    auto v = OptionCodec<T>::read_tree(n);
    if (!v) return std::unexpected(v.error());
    return wrap(std::move(*v));
  }
  template <class S>
  static void write(S& s, const model::SharedRef<T>& v) {
    if (!v) {
      s.none();
      return;
    }
    s.some();
    Codec<T>::write(s, *v);
  }

 private:
  static model::SharedRef<T> wrap(std::optional<T> v) {
    if (!v) return {};
    return model::SharedRef<T>(std::move(*v));
  }
};
