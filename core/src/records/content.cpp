#include "records/content.h"

namespace records {

Content::Content(json::Number n) {
  switch (n.type) {
    case json::Number::Type::Unsigned: v_ = n.u; break;
    case json::Number::Type::Negative: v_ = n.i; break;
    case json::Number::Type::Double: v_ = n.d; break;
  }
}

json::Result<Content> read_content(json::Reader& r) {
  int c = r.peek_ws();
  switch (c) {
    case -1: return std::unexpected(r.peek_error("EOF while parsing a value"));
    case 'n':
      r.eat();
      if (auto e = r.parse_ident("ull"); !e) return std::unexpected(e.error());
      return Content();
    case 't':
      r.eat();
      if (auto e = r.parse_ident("rue"); !e) return std::unexpected(e.error());
      return Content(true);
    case 'f':
      r.eat();
      if (auto e = r.parse_ident("alse"); !e) return std::unexpected(e.error());
      return Content(false);
    case '"': {
      r.eat();
      auto s = r.parse_string();
      if (!s) return std::unexpected(s.error());
      return Content(std::string(*s));
    }
    case '[': {
      if (auto e = r.enter(); !e) return std::unexpected(e.error());
      r.eat();
      ContentSeq items;
      json::Result<void> ret;
      bool first = true;
      for (;;) {
        auto more = r.has_next_element(first);
        if (!more) {
          ret = std::unexpected(more.error());
          break;
        }
        if (!*more) break;
        auto v = read_content(r);
        if (!v) {
          ret = std::unexpected(v.error());
          break;
        }
        items.push_back(std::move(*v));
      }
      r.leave();
      auto closing = r.end_seq();
      if (!ret) return std::unexpected(r.fix_position(ret.error()));
      if (!closing) return std::unexpected(closing.error());
      return Content(std::move(items));
    }
    case '{': {
      if (auto e = r.enter(); !e) return std::unexpected(e.error());
      r.eat();
      ContentMap members;
      json::Result<void> ret;
      bool first = true;
      for (;;) {
        auto more = r.has_next_key(first);
        if (!more) {
          ret = std::unexpected(more.error());
          break;
        }
        if (!*more) break;
        auto key = r.read_key();
        if (!key) {
          ret = std::unexpected(key.error());
          break;
        }
        std::string k(*key);
        if (auto e = r.parse_colon(); !e) {
          ret = e;
          break;
        }
        auto v = read_content(r);
        if (!v) {
          ret = std::unexpected(v.error());
          break;
        }
        members.emplace_back(std::move(k), std::move(*v));
      }
      r.leave();
      auto closing = r.end_map();
      if (!ret) return std::unexpected(r.fix_position(ret.error()));
      if (!closing) return std::unexpected(closing.error());
      return Content(std::move(members));
    }
    default: {
      if (c == '-' || (c >= '0' && c <= '9')) {
        bool positive = c != '-';
        if (!positive) r.eat();
        auto num = r.parse_number(positive);
        if (!num) return std::unexpected(num.error());
        return Content(*num);
      }
      return std::unexpected(r.peek_error("expected value"));
    }
  }
}

Content content_of(const json::Value& v) {
  switch (v.kind()) {
    case json::Kind::Null: return Content();
    case json::Kind::Bool: return Content(v.as_bool());
    case json::Kind::Unsigned:
    case json::Kind::Negative:
    case json::Kind::Double: return Content(v.as_number());
    case json::Kind::String: return Content(v.as_string());
    case json::Kind::Array: {
      ContentSeq s;
      s.reserve(v.as_array().size());
      for (const auto& e : v.as_array()) s.push_back(content_of(e));
      return Content(std::move(s));
    }
    case json::Kind::Object: {
      ContentMap m;
      m.reserve(v.as_object().size());
      for (const auto& [k, e] : v.as_object()) m.emplace_back(k, content_of(e));
      return Content(std::move(m));
    }
  }
  return Content();
}

json::Value value_of(const Content& c) {
  switch (c.kind()) {
    case json::Kind::Null: return json::Value();
    case json::Kind::Bool: return json::Value(c.as_bool());
    case json::Kind::Unsigned: return json::Value(json::Number::of_unsigned(c.as_unsigned()));
    case json::Kind::Negative: return json::Value(json::Number{json::Number::Type::Negative, 0, c.as_negative(), 0.0});
    case json::Kind::Double: return json::Value(json::Number::of_double(c.as_double_value()));
    case json::Kind::String: return json::Value(c.as_string());
    case json::Kind::Array: {
      json::Array a;
      a.reserve(c.as_array().size());
      for (const auto& e : c.as_array()) a.push_back(value_of(e));
      return json::Value(std::move(a));
    }
    case json::Kind::Object: {
      std::vector<json::Object::Member> m;
      m.reserve(c.as_map().size());
      for (const auto& [k, e] : c.as_map()) m.emplace_back(k, value_of(e));
      return json::Value(json::Object::from_unsorted(std::move(m)));
    }
  }
  return json::Value();
}

namespace {
template <class Node>
std::string describe_node(const Node& n) {
  switch (n.kind()) {
    case json::Kind::Null: return "null";
    case json::Kind::Bool: return json::found_bool(n.as_bool());
    case json::Kind::Unsigned: return json::found_unsigned(n.as_unsigned());
    case json::Kind::Negative: return json::found_signed(n.as_negative());
    case json::Kind::Double: return json::found_float(n.as_double_value());
    case json::Kind::String: return json::found_string(n.as_string());
    case json::Kind::Array: return "sequence";
    case json::Kind::Object: return "map";
  }
  return "null";
}
}  // namespace

std::string describe(const Content& c) { return describe_node(c); }
std::string describe(const json::Value& v) { return describe_node(v); }

}  // namespace records
