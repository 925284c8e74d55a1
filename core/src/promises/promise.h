#pragma once
// A kept promise as the document stores it, read only as far as the document
// checks need: its identity, its declared kind, which relation it carries,
// whether it is released, and the material (measures, events, voices, staves)
// that relation and its scope protect. The document holds promises as parsed
// JSON; a value that cannot be read leaves the matching field empty.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "json/value.h"
#include "model/document.h"
#include "model/promise_tags.h"

namespace promises {

// The kinds of promise, in the order of the relation variants they carry.
inline constexpr std::array<std::string_view, 4> kKindNames{"pitch_preservation", "rhythm_preservation",
                                                            "named_relation", "harmonic_arrival"};

struct Relation {
  enum class Variant { Pitch, Rhythm, Named, HarmonicArrival };

  std::optional<Variant> variant;  // none: the relation's tag is missing or unknown

  // Protected material the relation names, in the order of its fields.
  std::vector<std::string> target_event_ids;  // expected entries, doubled pairs, or return source then target
  std::vector<std::string> measure_ids;       // return source then target, or the arrival's measure
  std::vector<std::string> staff_ids;         // a return's staves
  std::vector<std::string> voice_ids;         // an arrival's bass voice, then its accompaniment

  static Relation read(const json::Value& value);
  // The kind that belongs to the relation, or none for an unreadable one.
  static std::optional<std::string_view> kind_name(const Relation& relation);
};

// The identities protected material can resolve to in one document; built
// once when many promises are checked against it. Views into the document.
struct DocumentMaterial {
  std::unordered_set<std::string_view> events, measures, staffs, voices;

  static DocumentMaterial of(const model::Document& doc);
};

struct Promise {
  std::string id;
  std::string kind;  // as stored; one of kKindNames when well formed
  Scope scope;
  Relation relation;
  bool released = false;

  static Promise read(const json::Value& value);

  // The protected material that no longer resolves in `doc`: sorted,
  // duplicate-free "measure:{}", "event:{}", "voice:{}", "staff:{}" entries.
  static std::vector<std::string> deleted_material(const Promise& promise, const model::Document& doc);
  static std::vector<std::string> deleted_material(const Promise& promise, const DocumentMaterial& material);
};

}  // namespace promises
