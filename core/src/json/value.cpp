#include "json/value.h"

#include <algorithm>
#include <iterator>

namespace json {

double Number::as_double() const {
  switch (type) {
    case Type::Unsigned: return static_cast<double>(u);
    case Type::Negative: return static_cast<double>(i);
    case Type::Double: return d;
  }
  return d;
}

bool operator==(const Number& a, const Number& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case Number::Type::Unsigned: return a.u == b.u;
    case Number::Type::Negative: return a.i == b.i;
    case Number::Type::Double: return a.d == b.d;
  }
  return false;
}

namespace {

struct KeyLess {
  bool operator()(const Object::Member& m, std::string_view k) const { return key_less(m.first, k); }
};
}  // namespace

Object::Object(std::initializer_list<Member> members) {
  members_.assign(members.begin(), members.end());
  *this = from_unsorted(std::move(members_));
}

Object Object::from_unsorted(std::vector<Member> members) {
  return from_unsorted(Members(std::make_move_iterator(members.begin()), std::make_move_iterator(members.end())));
}

Object Object::from_sorted(Members members) {
  Object o;
  o.members_ = std::move(members);
  return o;
}

const Value* Object::find(std::string_view key) const {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
  return (it != members_.end() && it->first == key) ? &it->second : nullptr;
}

Value* Object::find(std::string_view key) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
  return (it != members_.end() && it->first == key) ? &it->second : nullptr;
}

Value& Object::insert_or_assign(std::string key, Value value) {
  if (members_.empty() || key_less(members_.back().first, key)) {
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
  }
  auto it = std::lower_bound(members_.begin(), members_.end(), std::string_view(key), KeyLess{});
  if (it != members_.end() && it->first == key) {
    it->second = std::move(value);
    return it->second;
  }
  return members_.emplace(it, std::move(key), std::move(value))->second;
}

Value& Object::operator[](std::string_view key) {
  if (Value* v = find(key)) return *v;
  return insert_or_assign(std::string(key), Value());
}

bool Object::erase(std::string_view key) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key, KeyLess{});
  if (it == members_.end() || it->first != key) return false;
  members_.erase(it);
  return true;
}

Object Object::from_unsorted(Members members) {
  Object o;
  bool sorted = true;
  for (std::size_t i = 1; i < members.size(); ++i) {
    if (!key_less(members[i - 1].first, members[i].first)) {
      sorted = false;
      break;
    }
  }
  if (!sorted) {
    // Stable, so that of equal keys the later member stays last and wins.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return key_less(a.first, b.first); });
    std::size_t out = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i + 1 < members.size() && members[i].first == members[i + 1].first) continue;
      if (out != i) members[out] = std::move(members[i]);
      ++out;
    }
    members.resize(out);
  }
  o.members_ = std::move(members);
  return o;
}

bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

// Initialised in place: assigning would first visit and destroy the null.
Value::Value(Number n)
    : v_(n.type == Number::Type::Unsigned   ? decltype(v_)(std::in_place_type<std::uint64_t>, n.u)
         : n.type == Number::Type::Negative ? decltype(v_)(std::in_place_type<std::int64_t>, n.i)
                                            : decltype(v_)(std::in_place_type<double>, n.d)) {}

Number Value::as_number() const {
  switch (kind()) {
    case Kind::Unsigned: return Number::of_unsigned(as_unsigned());
    case Kind::Negative: return Number{Number::Type::Negative, 0, as_negative(), 0.0};
    default: return Number::of_double(as_double_value());
  }
}

const Value* Value::get(std::string_view key) const {
  if (!is_object()) return nullptr;
  return as_object().find(key);
}

}  // namespace json
