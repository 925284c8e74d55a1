#include "jobs/answer_cache/hash_serializer.h"

#include <bit>
#include <cmath>

namespace jobs::answer_cache {

namespace {
constexpr std::uint64_t kK0 = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t kK1 = 0xc2b2ae3d27d4eb4full;
constexpr std::uint64_t kK2 = 0x165667b19e3779f9ull;
constexpr std::uint64_t kK3 = 0xd6e8feb86659fd93ull;

std::uint64_t load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
}  // namespace

void Hasher::flush() {
  if (bits_ == 0) return;
  auto lo = static_cast<std::uint64_t>(buffer_);
  auto hi = static_cast<std::uint64_t>(buffer_ >> 64);
  state_ = fold(state_ ^ lo ^ kK0, hi ^ kK1);
  buffer_ = 0;
  bits_ = 0;
}

void Hasher::write_bytes(std::string_view bytes) {
  flush();
  state_ = fold(state_ ^ bytes.size() ^ kK2, kK3);
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n >= 16) {
    state_ = fold(state_ ^ load64(p) ^ kK0, load64(p + 8) ^ kK1);
    p += 16;
    n -= 16;
  }
  if (n > 0) {
    char tail[16] = {};
    std::memcpy(tail, p, n);
    state_ = fold(state_ ^ load64(tail) ^ kK2, load64(tail + 8) ^ kK3);
  }
}

std::uint64_t Hasher::finish() const {
  Hasher h = *this;
  h.flush();
  std::uint64_t x = fold(h.state_ ^ kK1, kK0);
  return std::rotl(x, 23) ^ h.state_;
}

void HashSerializer::f64(double v) {
  if (!std::isfinite(v)) {
    ok_ = false;
    return;
  }
  tag(Tag::F64);
  // Both zeros hash alike.
  hasher_.write_u64(v == 0.0 ? 0 : std::bit_cast<std::uint64_t>(v));
}

void HashSerializer::value(const json::Value& v) {
  switch (v.kind()) {
    case json::Kind::Null: null_value(); return;
    case json::Kind::Bool: boolean(v.as_bool()); return;
    case json::Kind::Unsigned: u64(v.as_unsigned()); return;
    case json::Kind::Negative: i64(v.as_negative()); return;
    case json::Kind::Double: f64(v.as_double_value()); return;
    case json::Kind::String: str(v.as_string()); return;
    case json::Kind::Array:
      begin_seq();
      for (const auto& e : v.as_array()) {
        element();
        value(e);
      }
      end_seq();
      return;
    case json::Kind::Object:
      begin_map();
      for (const auto& [k, e] : v.as_object()) {
        map_key();
        str(k);
        map_value();
        value(e);
      }
      end_map();
      return;
  }
}

}  // namespace jobs::answer_cache
