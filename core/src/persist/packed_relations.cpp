#include "persist/packed_relations.h"

#include <cstring>

namespace persist::ties_detail {

namespace {

// A length below kLongLength takes one byte; any other, that byte and then
// its full width.
constexpr unsigned char kLongLength = 255;

std::size_t length_bytes(std::size_t n) { return n < kLongLength ? 1 : 1 + sizeof(std::size_t); }

void put(std::vector<char>& out, std::string_view s) {
  const std::size_t n = s.size();
  if (n < kLongLength) {
    out.push_back(static_cast<char>(n));
  } else {
    char len[sizeof n];
    std::memcpy(len, &n, sizeof n);
    out.push_back(static_cast<char>(kLongLength));
    out.insert(out.end(), len, len + sizeof n);
  }
  out.insert(out.end(), s.begin(), s.end());
}

[[gnu::always_inline]] inline std::size_t length_at(const char*& at) {
  std::size_t n = static_cast<unsigned char>(*at++);
  if (n == kLongLength) {
    std::memcpy(&n, at, sizeof n);
    at += sizeof n;
  }
  return n;
}

std::string_view take(const char*& at) {
  const std::size_t n = length_at(at);
  const std::string_view s(at, n);
  at += n;
  return s;
}

template <class Word>
[[gnu::always_inline]] inline bool same_word(const char* a, const char* b) {
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

// Identities are short: whole words compared inline (the last one may overlap
// the one before) beat a library call per identity.
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8)
      if (!same_word<std::uint64_t>(a + i, b + i)) return false;
    return same_word<std::uint64_t>(a + n - 8, b + n - 8);
  }
  if (n >= 4) return same_word<std::uint32_t>(a, b) && same_word<std::uint32_t>(a + n - 4, b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Length first: most differing identities differ there, and the bytes are
// only read when it matches.
[[gnu::always_inline]] inline bool matches(const char*& at, const std::string& s) {
  const std::size_t n = length_at(at);
  if (n != s.size() || !same_bytes(at, s.data(), n)) return false;
  at += n;
  return true;
}

}  // namespace

template <class R>
void PackedRelations::pack(const std::vector<R>& list) {
  std::size_t total = 0;
  for (const auto& r : list)
    for (const std::string* s : {&r.id, &r.from_event, &r.to_event}) total += length_bytes(s->size()) + s->size();
  bytes_.reserve(total);
  for (const auto& r : list) {
    put(bytes_, r.id);
    put(bytes_, r.from_event);
    put(bytes_, r.to_event);
  }
  count_ = list.size();
}

template <class R>
bool PackedRelations::same(const std::vector<R>& list) const {
  if (list.size() != count_) return false;
  const char* at = bytes_.data();
  for (const auto& r : list)
    if (!matches(at, r.id) || !matches(at, r.from_event) || !matches(at, r.to_event)) return false;
  return true;
}

PackedRelations::PackedRelations(const std::vector<model::Tie>& ties) { pack(ties); }
PackedRelations::PackedRelations(const std::vector<model::Slur>& slurs) { pack(slurs); }
bool PackedRelations::same_as(const std::vector<model::Tie>& ties) const { return same(ties); }
bool PackedRelations::same_as(const std::vector<model::Slur>& slurs) const { return same(slurs); }

std::vector<std::pair<std::string_view, std::string_view>> PackedRelations::anchors() const {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  out.reserve(count_);
  const char* at = bytes_.data();
  for (std::size_t i = 0; i < count_; ++i) {
    (void)take(at);
    const std::string_view from = take(at);
    out.emplace_back(from, take(at));
  }
  return out;
}

}  // namespace persist::ties_detail
