// The contract validator. Only the first fault is reported, so the walk stops
// at the first failure and keeps its error in the walker; array items equal
// to their earlier version are skipped, which is what makes validating a large
// score after a small edit cheap.

#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/error.h"
#include "schema/canonical.h"
#include "schema/contract.h"
#include "schema/walker.h"

namespace schema {

using json::Array;
using json::Kind;
using json::Object;
using json::Value;

void Ptr::render(std::string& out) const {
  switch (tag_) {
    case Tag::Root:
      out.append(text_);
      return;
    case Tag::Key:
      parent_->render(out);
      out.push_back('/');
      out.append(text_);
      return;
    case Tag::Index:
      parent_->render(out);
      out.push_back('/');
      out.append(fmt::format("{}", index_));
      return;
  }
}

std::string Ptr::render() const {
  std::string out;
  render(out);
  return out;
}

SchemaError make_error(const Ptr& ptr, std::string message) {
  std::string p = ptr.render();
  if (p.empty()) p.push_back('/');
  return SchemaError{std::move(p), std::move(message)};
}

namespace {

// The debug form's established spelling: NUL as \u{0}, C1 controls as they are.
void append_debug_string(std::string& out, std::string_view s) {
  out += json::quoted(s, {.short_nul = false, .c1_controls = false});
}

}  // namespace

std::string SchemaError::debug() const {
  std::string out = "SchemaError { pointer: ";
  append_debug_string(out, pointer);
  out += ", message: ";
  append_debug_string(out, message);
  out += " }";
  return out;
}

std::string SchemaError::to_string() const { return message + " at " + pointer; }

// ---------------------------------------------------------------------------
// References

namespace {

// One RFC 6901 token: "~1" is "/", "~0" is "~"; any other "~" is no token.
bool unescape_token(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '~') {
      out.push_back(raw[i]);
      continue;
    }
    if (i + 1 >= raw.size()) return false;
    char n = raw[++i];
    if (n == '0') out.push_back('~');
    else if (n == '1') out.push_back('/');
    else return false;
  }
  return true;
}

bool parse_index(std::string_view s, std::size_t& out) {
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return false;
  std::size_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    std::size_t d = static_cast<std::size_t>(c - '0');
    if (v > (SIZE_MAX - d) / 10) return false;
    v = v * 10 + d;
  }
  out = v;
  return true;
}

}  // namespace

const Value* resolve_ref(const Value& root, std::string_view reference) {
  if (reference.empty() || reference[0] != '#') return nullptr;
  if (reference.size() == 1) return &root;
  constexpr std::string_view defs_prefix = "#/$defs/";
  if (reference.starts_with(defs_prefix)) {
    std::string_view name = reference.substr(defs_prefix.size());
    if (name.find('/') == std::string_view::npos && name.find('~') == std::string_view::npos) {
      const Value* defs = root.get("$defs");
      return defs ? defs->get(name) : nullptr;
    }
  }
  std::string_view pointer = reference.substr(1);
  if (pointer[0] != '/') return nullptr;
  const Value* node = &root;
  std::string token;
  while (!pointer.empty()) {
    pointer.remove_prefix(1);  // the '/'
    std::size_t end = pointer.find('/');
    std::string_view raw = pointer.substr(0, end);
    pointer = end == std::string_view::npos ? std::string_view{} : pointer.substr(end);
    if (!unescape_token(raw, token)) return nullptr;
    if (node->is_object()) {
      node = node->as_object().find(token);
      if (!node) return nullptr;
    } else if (node->is_array()) {
      std::size_t i = 0;
      if (!parse_index(token, i) || i >= node->as_array().size()) return nullptr;
      node = &node->as_array()[i];
    } else {
      return nullptr;
    }
  }
  return node;
}

// ---------------------------------------------------------------------------
// Fixed patterns, tested by code instead of a regular-expression engine.

namespace {

enum class Pattern { Sha256, Sha1, Word64, Token128, Requirement, Unknown };

Pattern classify_pattern(std::string_view p) {
  if (p == "^[a-f0-9]{64}$") return Pattern::Sha256;
  if (p == "^[0-9a-f]{40}$") return Pattern::Sha1;
  if (p == "^[a-z0-9_]{1,64}$") return Pattern::Word64;
  if (p == "^[A-Za-z0-9_-]{1,128}$") return Pattern::Token128;
  if (p == "^REQ-[A-Z]{2,4}-[0-9]{4}[a-z]?$") return Pattern::Requirement;
  return Pattern::Unknown;
}

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

bool all_of(std::string_view s, bool (*pred)(char)) {
  for (char c : s)
    if (!pred(c)) return false;
  return true;
}

bool accepts(Pattern p, std::string_view s) {
  switch (p) {
    case Pattern::Sha256:
      return s.size() == 64 && all_of(s, is_lower_hex);
    case Pattern::Sha1:
      return s.size() == 40 && all_of(s, is_lower_hex);
    case Pattern::Word64:
      return !s.empty() && s.size() <= 64 && all_of(s, [](char c) { return is_lower(c) || is_digit(c) || c == '_'; });
    case Pattern::Token128:
      return !s.empty() && s.size() <= 128 &&
             all_of(s, [](char c) { return is_lower(c) || is_upper(c) || is_digit(c) || c == '_' || c == '-'; });
    case Pattern::Requirement: {
      if (!s.starts_with("REQ-")) return false;
      s.remove_prefix(4);
      std::size_t letters = 0;
      while (letters < s.size() && is_upper(s[letters])) ++letters;
      if (letters < 2 || letters > 4) return false;
      s.remove_prefix(letters);
      if (s.size() < 5 || s[0] != '-') return false;
      s.remove_prefix(1);
      for (int i = 0; i < 4; ++i)
        if (!is_digit(s[i])) return false;
      s.remove_prefix(4);
      return s.empty() || (s.size() == 1 && is_lower(s[0]));
    }
    case Pattern::Unknown:
      return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Numbers

using i128 = __int128;

i128 to_i128(const Value& v) {
  return v.kind() == Kind::Unsigned ? static_cast<i128>(v.as_unsigned()) : static_cast<i128>(v.as_negative());
}

// A bound for an integer: integers exactly, floats truncated toward zero and
// saturated, NaN as zero.
i128 bound_i128(const Value& v) {
  if (v.is_integer()) return to_i128(v);
  double d = v.as_double_value();
  if (std::isnan(d)) return 0;
  constexpr double two127 = 170141183460469231731687303715884105728.0;
  if (d >= two127) return static_cast<i128>((static_cast<unsigned __int128>(1) << 127) - 1);
  if (d <= -two127) return -static_cast<i128>((static_cast<unsigned __int128>(1) << 127) - 1) - 1;
  return static_cast<i128>(d);
}

double to_double(const Value& v) {
  switch (v.kind()) {
    case Kind::Unsigned: return static_cast<double>(v.as_unsigned());
    case Kind::Negative: return static_cast<double>(v.as_negative());
    default: return v.as_double_value();
  }
}

// A non-negative integer limit ("minLength", "minItems"...), else none.
std::optional<std::uint64_t> count_limit(const Value* v) {
  if (v && v->kind() == Kind::Unsigned) return v->as_unsigned();
  return std::nullopt;
}

const std::string* text_member(const Value& v, std::string_view key) {
  if (!v.is_object()) return nullptr;
  const Value* m = v.as_object().find(key);
  return (m && m->is_string()) ? &m->as_string() : nullptr;
}

// ---------------------------------------------------------------------------
// Keywords

enum class Kw : std::uint8_t {
  Other, Ref, AllOf, OneOf, AnyOf, Not, If, Then, Else, Const, Enum, Type,
  Minimum, Maximum, ExclusiveMinimum, MinLength, MaxLength, Pattern, MinItems, MaxItems, Items,
  Required, Properties, AdditionalProperties,
};

Kw keyword(std::string_view k) {
  switch (k.size()) {
    case 2: return k == "if" ? Kw::If : Kw::Other;
    case 3: return k == "not" ? Kw::Not : Kw::Other;
    case 4:
      if (k == "$ref") return Kw::Ref;
      if (k == "type") return Kw::Type;
      if (k == "then") return Kw::Then;
      if (k == "else") return Kw::Else;
      if (k == "enum") return Kw::Enum;
      return Kw::Other;
    case 5:
      if (k == "allOf") return Kw::AllOf;
      if (k == "oneOf") return Kw::OneOf;
      if (k == "anyOf") return Kw::AnyOf;
      if (k == "const") return Kw::Const;
      if (k == "items") return Kw::Items;
      return Kw::Other;
    case 7:
      if (k == "minimum") return Kw::Minimum;
      if (k == "maximum") return Kw::Maximum;
      if (k == "pattern") return Kw::Pattern;
      return Kw::Other;
    case 8:
      if (k == "required") return Kw::Required;
      if (k == "minItems") return Kw::MinItems;
      if (k == "maxItems") return Kw::MaxItems;
      return Kw::Other;
    case 9:
      if (k == "minLength") return Kw::MinLength;
      if (k == "maxLength") return Kw::MaxLength;
      return Kw::Other;
    case 10: return k == "properties" ? Kw::Properties : Kw::Other;
    case 16: return k == "exclusiveMinimum" ? Kw::ExclusiveMinimum : Kw::Other;
    case 20: return k == "additionalProperties" ? Kw::AdditionalProperties : Kw::Other;
    default: return Kw::Other;
  }
}

struct Keys {
  const Value* ref = nullptr;
  const Value* all_of = nullptr;
  const Value* one_of = nullptr;
  const Value* any_of = nullptr;
  const Value* not_ = nullptr;
  const Value* if_ = nullptr;
  const Value* then_ = nullptr;
  const Value* else_ = nullptr;
  const Value* const_ = nullptr;
  const Value* enum_ = nullptr;
  const Value* type = nullptr;
  const Value* minimum = nullptr;
  const Value* maximum = nullptr;
  const Value* exclusive_minimum = nullptr;
  const Value* min_length = nullptr;
  const Value* max_length = nullptr;
  const Value* pattern = nullptr;
  const Value* min_items = nullptr;
  const Value* max_items = nullptr;
  const Value* items = nullptr;
  const Value* required = nullptr;
  const Value* properties = nullptr;
  const Value* additional = nullptr;
  bool object_keyword() const { return required || properties || additional; }
};

void gather(const Object& node, Keys& k) {
  for (const auto& [key, v] : node) {
    switch (keyword(key)) {
      case Kw::Ref: k.ref = &v; break;
      case Kw::AllOf: k.all_of = &v; break;
      case Kw::OneOf: k.one_of = &v; break;
      case Kw::AnyOf: k.any_of = &v; break;
      case Kw::Not: k.not_ = &v; break;
      case Kw::If: k.if_ = &v; break;
      case Kw::Then: k.then_ = &v; break;
      case Kw::Else: k.else_ = &v; break;
      case Kw::Const: k.const_ = &v; break;
      case Kw::Enum: k.enum_ = &v; break;
      case Kw::Type: k.type = &v; break;
      case Kw::Minimum: k.minimum = &v; break;
      case Kw::Maximum: k.maximum = &v; break;
      case Kw::ExclusiveMinimum: k.exclusive_minimum = &v; break;
      case Kw::MinLength: k.min_length = &v; break;
      case Kw::MaxLength: k.max_length = &v; break;
      case Kw::Pattern: k.pattern = &v; break;
      case Kw::MinItems: k.min_items = &v; break;
      case Kw::MaxItems: k.max_items = &v; break;
      case Kw::Items: k.items = &v; break;
      case Kw::Required: k.required = &v; break;
      case Kw::Properties: k.properties = &v; break;
      case Kw::AdditionalProperties: k.additional = &v; break;
      case Kw::Other: break;
    }
  }
}

// The "type" constant of a union branch that cannot pass a value whose
// "type" member is any other text: its walk is certain to reach the check of
// that member against this constant (or to fail before it). Such branches
// need not be walked for another type unless their error is the one to
// report.
const std::string* excluding_const(const Value& branch) {
  if (!branch.is_object()) return nullptr;
  const Object& b = branch.as_object();
  const Value* props = nullptr;
  if (b.size() == 1) {
    if (b.begin()->first != "properties") return nullptr;
    props = &b.begin()->second;
  } else {
    const Value* t = b.find("type");
    if (t && !(t->is_string() && t->as_string() == "object")) return nullptr;
    props = b.find("properties");
  }
  if (!props || !props->is_object()) return nullptr;
  const Value* tp = props->as_object().find("type");
  if (!tp || !tp->is_object()) return nullptr;
  return text_member(*tp, "const");
}

bool surely_fails(const Value& branch, std::string_view disc) {
  const std::string* c = excluding_const(branch);
  return c && *c != disc;
}

}  // namespace

// For one union: the branches that a value of a given "type" must be walked
// against (those naming that type, and those that name none), in order.
struct UnionIndex {
  std::unordered_map<std::string_view, std::vector<std::uint32_t>> by_const;
  std::vector<std::uint32_t> others;
};

struct SchemaIndex {
  std::unordered_map<const Array*, UnionIndex> unions;
};

namespace {

void index_unions(const Value& v, SchemaIndex& index) {
  if (v.is_array()) {
    for (const Value& e : v.as_array()) index_unions(e, index);
    return;
  }
  if (!v.is_object()) return;
  for (const auto& [key, m] : v.as_object()) {
    if ((key == "oneOf" || key == "anyOf") && m.is_array()) {
      const Array& branches = m.as_array();
      UnionIndex u;
      bool any = false;
      for (std::uint32_t i = 0; i < branches.size(); ++i) {
        if (const std::string* c = excluding_const(branches[i])) {
          u.by_const[*c].push_back(i);
          any = true;
        } else {
          u.others.push_back(i);
        }
      }
      if (any) index.unions.emplace(&branches, std::move(u));
    }
    index_unions(m, index);
  }
}

struct Walker {
  const Value& root;
  const SchemaIndex* index;
  WalkStats& stats;
  std::size_t depth = 0;
  SchemaError err;

  bool fail(const Ptr& p, std::string message) {
    err = make_error(p, std::move(message));
    return false;
  }

  bool walk(const Value* node, const Value& v, const Value* prev, const Ptr& p);
  bool walk_keys(const Keys& k, const Value& v, const Value* prev, const Ptr& p);
  bool type_check(const Keys& k, const Value& v, const Value* prev, const Ptr& p);
  bool number_limits(const Keys& k, const Value& v, const Ptr& p);
  bool integer_limits(const Keys& k, const Value& v, const Ptr& p);
  bool string_limits(const Keys& k, const Value& v, const Ptr& p);
  bool array_check(const Keys& k, const Array& a, const Array* prev, const Ptr& p);
  bool object_check(const Keys& k, const Object& o, const Object* prev, const Ptr& p);
  bool union_check(const Array& branches, bool exactly_one, const Value& v, const Ptr& p);
  bool indexed_union_check(const Array& branches, const UnionIndex& u, const std::string& disc, bool exactly_one,
                           const Value& v, const Ptr& p);
  bool equal_one_of(const Array& options, const Value& v) {
    for (const Value& o : options)
      if (o == v) return true;
    return false;
  }
};

struct DepthGuard {
  std::size_t& d;
  ~DepthGuard() { --d; }
};

bool Walker::walk(const Value* node, const Value& v, const Value* prev, const Ptr& p) {
  if (++depth > kWalkDepthLimit) {
    --depth;
    return fail(p, "recursion limit exceeded");
  }
  DepthGuard guard{depth};
  std::size_t hops = 0;
  while (true) {
    if (!node->is_object()) return true;
    const Object& obj = node->as_object();
    if (obj.size() != 1) {
      if (obj.empty()) return true;
      Keys k;
      gather(obj, k);
      return walk_keys(k, v, prev, p);
    }
    const auto& [key, m] = *obj.begin();
    switch (keyword(key)) {
      case Kw::Ref: {
        if (!m.is_string()) return true;
        const Value* target = resolve_ref(root, m.as_string());
        if (!target) return fail(p, fmt::format("unresolved $ref {}", m.as_string()));
        if (++hops > kWalkDepthLimit) return fail(p, "recursion limit exceeded");
        node = target;
        continue;
      }
      case Kw::Type: {
        Keys k;
        k.type = &m;
        return type_check(k, v, prev, p);
      }
      case Kw::Enum:
        if (!m.is_array()) return true;
        return equal_one_of(m.as_array(), v) ? true : fail(p, "enum mismatch");
      case Kw::Const:
        return m == v ? true : fail(p, "const mismatch");
      case Kw::Not:
        if (walk(&m, v, nullptr, p)) return fail(p, "not failed");
        return true;
      case Kw::OneOf:
      case Kw::AnyOf:
        if (!m.is_array()) return true;
        return union_check(m.as_array(), key == "oneOf", v, p);
      case Kw::AllOf:
        if (!m.is_array()) return true;
        for (const Value& b : m.as_array())
          if (!walk(&b, v, prev, p)) return false;
        return true;
      case Kw::Required:
      case Kw::Properties:
      case Kw::AdditionalProperties: {
        if (!v.is_object()) return fail(p, "expected object");
        Keys k;
        if (key == "required") k.required = &m;
        else if (key == "properties") k.properties = &m;
        else k.additional = &m;
        const Object* po = (prev && prev->is_object()) ? &prev->as_object() : nullptr;
        return object_check(k, v.as_object(), po, p);
      }
      default:
        return true;
    }
  }
}

bool Walker::walk_keys(const Keys& k, const Value& v, const Value* prev, const Ptr& p) {
  if (k.ref && k.ref->is_string()) {
    const Value* target = resolve_ref(root, k.ref->as_string());
    if (!target) return fail(p, fmt::format("unresolved $ref {}", k.ref->as_string()));
    if (!walk(target, v, prev, p)) return false;
  }
  if (k.all_of && k.all_of->is_array())
    for (const Value& b : k.all_of->as_array())
      if (!walk(&b, v, prev, p)) return false;
  if (k.one_of && k.one_of->is_array() && !union_check(k.one_of->as_array(), true, v, p)) return false;
  if (k.any_of && k.any_of->is_array() && !union_check(k.any_of->as_array(), false, v, p)) return false;
  if (k.not_ && walk(k.not_, v, nullptr, p)) return fail(p, "not failed");
  if (k.if_) {
    if (walk(k.if_, v, nullptr, p)) {
      if (k.then_ && !walk(k.then_, v, nullptr, p)) return false;
    } else if (k.else_ && !walk(k.else_, v, nullptr, p)) {
      return false;
    }
  }
  if (k.const_ && !(*k.const_ == v)) return fail(p, "const mismatch");
  if (k.enum_ && k.enum_->is_array() && !equal_one_of(k.enum_->as_array(), v)) return fail(p, "enum mismatch");
  if (k.type) return type_check(k, v, prev, p);
  if (k.object_keyword()) {
    if (!v.is_object()) return fail(p, "expected object");
    const Object* po = (prev && prev->is_object()) ? &prev->as_object() : nullptr;
    return object_check(k, v.as_object(), po, p);
  }
  return true;
}

bool Walker::type_check(const Keys& k, const Value& v, const Value* prev, const Ptr& p) {
  if (!k.type->is_string()) return true;
  const std::string& t = k.type->as_string();
  switch (t.size()) {
    case 4:
      if (t == "null") return v.is_null() ? true : fail(p, "expected null");
      break;
    case 5:
      if (t == "array") {
        if (!v.is_array()) return fail(p, "expected array");
        const Array* pa = (prev && prev->is_array()) ? &prev->as_array() : nullptr;
        return array_check(k, v.as_array(), pa, p);
      }
      break;
    case 6:
      if (t == "string") return v.is_string() ? string_limits(k, v, p) : fail(p, "expected string");
      if (t == "number") return v.is_number() ? number_limits(k, v, p) : fail(p, "expected number");
      if (t == "object") {
        if (!v.is_object()) return fail(p, "expected object");
        const Object* po = (prev && prev->is_object()) ? &prev->as_object() : nullptr;
        return object_check(k, v.as_object(), po, p);
      }
      break;
    case 7:
      if (t == "boolean") return v.is_bool() ? true : fail(p, "expected boolean");
      if (t == "integer") return v.is_integer() ? integer_limits(k, v, p) : fail(p, "expected integer");
      break;
    default:
      break;
  }
  return true;
}

bool Walker::number_limits(const Keys& k, const Value& v, const Ptr& p) {
  double x = to_double(v);
  if (!std::isfinite(x)) return fail(p, "nonfinite");
  if (k.minimum && k.minimum->is_number() && x < to_double(*k.minimum)) return fail(p, "minimum");
  if (k.maximum && k.maximum->is_number() && x > to_double(*k.maximum)) return fail(p, "maximum");
  if (k.exclusive_minimum && k.exclusive_minimum->is_number() && x <= to_double(*k.exclusive_minimum))
    return fail(p, "exclusiveMinimum");
  return true;
}

bool Walker::integer_limits(const Keys& k, const Value& v, const Ptr& p) {
  if (!k.minimum && !k.maximum) return true;
  i128 x = to_i128(v);
  if (k.minimum && k.minimum->is_number() && x < bound_i128(*k.minimum)) return fail(p, "minimum");
  if (k.maximum && k.maximum->is_number() && x > bound_i128(*k.maximum)) return fail(p, "maximum");
  return true;
}

bool Walker::string_limits(const Keys& k, const Value& v, const Ptr& p) {
  const std::string& s = v.as_string();
  auto min_len = count_limit(k.min_length);
  auto max_len = count_limit(k.max_length);
  if (min_len || max_len) {
    std::size_t n = text_length(s);
    if (min_len && n < *min_len) return fail(p, "minLength");
    if (max_len && n > *max_len) return fail(p, "maxLength");
  }
  if (k.pattern && k.pattern->is_string()) {
    const std::string& pat = k.pattern->as_string();
    Pattern kind = classify_pattern(pat);
    if (kind == Pattern::Unknown) return fail(p, fmt::format("unenforced pattern {}", pat));
    if (!accepts(kind, s)) return fail(p, "pattern");
  }
  return true;
}

bool Walker::array_check(const Keys& k, const Array& a, const Array* prev, const Ptr& p) {
  auto min_items = count_limit(k.min_items);
  auto max_items = count_limit(k.max_items);
  if (min_items && a.size() < *min_items) return fail(p, "minItems");
  if (max_items && a.size() > *max_items) return fail(p, "maxItems");
  if (!k.items) return true;
  if (!prev) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      ++stats.items_walked;
      if (!walk(k.items, a[i], nullptr, p.index(i))) return false;
    }
    return true;
  }
  // Earlier elements by "id", built only when positions do not line up.
  std::optional<std::unordered_map<std::string_view, std::size_t>> by_id;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Value& e = a[i];
    const std::string* id = text_member(e, "id");
    const Value* counterpart = nullptr;
    if (i < prev->size()) {
      const std::string* pid = text_member((*prev)[i], "id");
      if ((id && pid && *id == *pid) || (!id && !pid)) counterpart = &(*prev)[i];
    }
    if (!counterpart && id) {
      if (!by_id) {
        by_id.emplace();
        by_id->reserve(prev->size());
        for (std::size_t j = 0; j < prev->size(); ++j)
          if (const std::string* pid = text_member((*prev)[j], "id")) (*by_id)[*pid] = j;
      }
      auto it = by_id->find(*id);
      if (it != by_id->end()) counterpart = &(*prev)[it->second];
    }
    if (counterpart && *counterpart == e) {
      ++stats.items_skipped;
      continue;
    }
    ++stats.items_walked;
    if (!walk(k.items, e, counterpart, p.index(i))) return false;
  }
  return true;
}

bool Walker::object_check(const Keys& k, const Object& o, const Object* prev, const Ptr& p) {
  if (k.required && k.required->is_array()) {
    for (const Value& name : k.required->as_array()) {
      std::string_view n = name.is_string() ? std::string_view(name.as_string()) : std::string_view{};
      if (!o.contains(n)) return fail(p, fmt::format("missing required {}", n));
    }
  }
  const Object* props = (k.properties && k.properties->is_object()) ? &k.properties->as_object() : nullptr;
  const Value* extra = k.additional;
  bool extra_false = extra && extra->is_bool() && !extra->as_bool();
  bool extra_node = extra && extra->is_object();
  if (!props && !extra_false && !extra_node) return true;
  auto pit = prev ? prev->begin() : Object::const_iterator{};
  auto pend = prev ? prev->end() : Object::const_iterator{};
  for (const auto& [key, m] : o) {
    const Value* pm = nullptr;
    if (prev) {
      // Both objects iterate in ascending key order: advance in step.
      while (pit != pend && std::string_view(pit->first) < std::string_view(key)) ++pit;
      if (pit != pend && pit->first == key) pm = &pit->second;
    }
    const Value* pn = props ? props->find(key) : nullptr;
    if (pn) {
      if (!walk(pn, m, pm, p.key(key))) return false;
    } else if (extra_node) {
      if (!walk(extra, m, pm, p.key(key))) return false;
    } else if (extra_false) {
      return fail(p.key(key), "additional property");
    }
  }
  return true;
}

bool Walker::union_check(const Array& branches, bool exactly_one, const Value& v, const Ptr& p) {
  const std::string* disc = text_member(v, "type");
  if (disc && index) {
    auto it = index->unions.find(&branches);
    if (it != index->unions.end()) return indexed_union_check(branches, it->second, *disc, exactly_one, v, p);
  }
  std::size_t passed = 0;
  std::optional<SchemaError> last;
  std::optional<SchemaError> discriminated;
  // The last failing branch; its error is made only when it is reported.
  std::optional<std::size_t> last_failed;
  bool last_made = false;
  for (std::size_t i = 0; i < branches.size(); ++i) {
    const Value& b = branches[i];
    if (disc && surely_fails(b, *disc)) {
      last_failed = i;
      last_made = false;
      continue;
    }
    if (walk(&b, v, nullptr, p)) {
      ++passed;
      if (!exactly_one) return true;
      continue;
    }
    last = std::move(err);
    last_failed = i;
    last_made = true;
    if (disc && !discriminated) {
      const Value* props = b.get("properties");
      const Value* tp = props ? props->get("type") : nullptr;
      const std::string* c = tp ? text_member(*tp, "const") : nullptr;
      if (c && *c == *disc) discriminated = *last;
    }
  }
  if (exactly_one ? passed == 1 : passed >= 1) return true;
  if (discriminated) {
    err = std::move(*discriminated);
    return false;
  }
  if (last_failed) {
    if (last_made) {
      err = std::move(*last);
      return false;
    }
    if (!walk(&branches[*last_failed], v, nullptr, p)) return false;
  }
  return fail(p, exactly_one ? "oneOf failed" : "anyOf failed");
}

// The same result as union_check, walking only the branches that can pass:
// the others fail for certain, and one of them is walked only when its error
// is the one to report.
bool Walker::indexed_union_check(const Array& branches, const UnionIndex& u, const std::string& disc,
                                 bool exactly_one, const Value& v, const Ptr& p) {
  static const std::vector<std::uint32_t> none;
  auto named = u.by_const.find(disc);
  const std::vector<std::uint32_t>& same = named == u.by_const.end() ? none : named->second;
  std::size_t passed = 0;
  std::optional<SchemaError> last;
  std::optional<std::size_t> last_index;
  std::optional<SchemaError> discriminated;
  auto a = u.others.begin(), b = same.begin();
  while (a != u.others.end() || b != same.end()) {
    bool from_same = a == u.others.end() || (b != same.end() && *b < *a);
    std::uint32_t i = from_same ? *b++ : *a++;
    if (walk(&branches[i], v, nullptr, p)) {
      ++passed;
      if (!exactly_one) return true;
      continue;
    }
    last = std::move(err);
    last_index = i;
    if (!discriminated) {
      const Value* props = branches[i].get("properties");
      const Value* tp = props ? props->get("type") : nullptr;
      const std::string* c = tp ? text_member(*tp, "const") : nullptr;
      if (c && *c == disc) discriminated = *last;
    }
  }
  if (exactly_one ? passed == 1 : passed >= 1) return true;
  if (discriminated) {
    err = std::move(*discriminated);
    return false;
  }
  // The last branch that fails: the last one not walked, unless a walked
  // failure comes after it.
  std::size_t walked = u.others.size() + same.size();
  std::optional<std::size_t> last_skipped;
  if (walked < branches.size()) {
    std::size_t j = branches.size();
    auto oa = u.others.rbegin(), ob = same.rbegin();
    while (j > 0) {
      --j;
      bool is_other = oa != u.others.rend() && *oa == j;
      bool is_same = ob != same.rend() && *ob == j;
      if (is_other) ++oa;
      else if (is_same) ++ob;
      else {
        last_skipped = j;
        break;
      }
    }
  }
  if (last_skipped && (!last_index || *last_skipped > *last_index)) {
    if (!walk(&branches[*last_skipped], v, nullptr, p)) return false;
  } else if (last) {
    err = std::move(*last);
    return false;
  }
  return fail(p, exactly_one ? "oneOf failed" : "anyOf failed");
}

}  // namespace

std::shared_ptr<const SchemaIndex> build_index(const Value& root) {
  auto index = std::make_shared<SchemaIndex>();
  index_unions(root, *index);
  return index;
}

Check walk_indexed(const SchemaIndex* index, const Value& root, const Value& node, const Value& value,
                   const Value* previous, const Ptr& ptr, WalkStats* stats) {
  WalkStats uncounted;
  Walker w{root, index, stats ? *stats : uncounted, 0, {}};
  if (w.walk(&node, value, previous, ptr)) return {};
  return std::unexpected(std::move(w.err));
}

Check walk(const Value& root, const Value& node, const Value& value, const Value* previous, const Ptr& ptr,
           WalkStats* stats) {
  return walk_indexed(nullptr, root, node, value, previous, ptr, stats);
}

Check validate(const Value& root, const Value& node, const Value& value, std::string_view prefix) {
  return walk(root, node, value, nullptr, Ptr::root(prefix));
}

}  // namespace schema
