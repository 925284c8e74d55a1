#pragma once
// JSON form of exact fractions: written {"n":..,"d":..}; read from that object
// or the array [n, d] through the shape `Fraction`, then checked and reduced.

#include "rational/rational.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace rational {

// The shape a rational is read in; exists only while reading.
struct Fraction {
  std::int32_t n = 0;
  std::int32_t d = 0;
};

inline constexpr const char* kDenominatorMessage = "rational denominator must be positive";

}  // namespace rational

template <>
struct records::Describe<rational::Fraction> {
  static constexpr std::string_view name = "Fraction";
  static constexpr auto fields = std::tuple{records::field("n", &rational::Fraction::n),
                                            records::field("d", &rational::Fraction::d)};
};

template <>
struct records::Codec<rational::Rational> {
  static Result<rational::Rational> from_fraction(const rational::Fraction& f) {
    if (f.d < 1) return unpositioned(rational::kDenominatorMessage);
    return *rational::Rational::make(f.n, f.d);
  }
  static Result<rational::Rational> read(TextIn& in, const KeyPath* path) {
    auto f = RecordCodec<rational::Fraction>::read(in, path);
    if (!f) return std::unexpected(f.error());
    return from_fraction(*f);
  }
  static Result<void> read_into(rational::Rational& out, TextIn& in, const KeyPath* path) {
    rational::Fraction f;
    if (auto e = RecordCodec<rational::Fraction>::read_into(f, in, path); !e) return e;
    auto v = from_fraction(f);
    if (!v) return std::unexpected(std::move(v.error()));
    out = *v;
    return {};
  }
  template <class Node>
  static Result<rational::Rational> read_tree(const Node& n) {
    auto f = RecordCodec<rational::Fraction>::read_tree(n);
    if (!f) return std::unexpected(f.error());
    return from_fraction(*f);
  }
  template <class S>
  static void write(S& s, const rational::Rational& v) {
    s.begin_struct("Rational");
    s.field("n");
    s.i32(v.n);
    s.field("d");
    s.i32(v.d);
    s.end_struct();
  }
};

// Instantiated once, in rational_json.cpp.
QM_RECORD_EXTERN(rational::Fraction);
