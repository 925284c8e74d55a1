#pragma once
// The contract schema: the JSON Schema document that every command envelope,
// score slice and stored record is checked against, and its small validator.
// The validator knows a fixed subset of keywords, reports only the first
// fault with a JSON pointer to it, and, given the earlier version of a value,
// skips array items that did not change.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "json/value.h"

namespace schema {

struct SchemaError {
  std::string pointer;
  std::string message;

  // SchemaError { pointer: "...", message: "..." }
  std::string debug() const;
  // "{message} at {pointer}"
  std::string to_string() const;
  friend bool operator==(const SchemaError&, const SchemaError&) = default;
};

using Check = std::expected<void, SchemaError>;

// The path of the value being validated, built on the call stack.
class Ptr {
 public:
  static Ptr root(std::string_view prefix) { return Ptr(Tag::Root, nullptr, prefix, 0); }
  Ptr key(std::string_view k) const { return Ptr(Tag::Key, this, k, 0); }
  Ptr index(std::size_t i) const { return Ptr(Tag::Index, this, {}, i); }

  void render(std::string& out) const;
  std::string render() const;

 private:
  enum class Tag : std::uint8_t { Root, Key, Index };
  Ptr(Tag tag, const Ptr* parent, std::string_view text, std::size_t index)
      : tag_(tag), parent_(parent), text_(text), index_(index) {}
  Tag tag_;
  const Ptr* parent_;
  std::string_view text_;
  std::size_t index_;
};

// An error at a path; an empty rendering becomes "/".
SchemaError make_error(const Ptr& ptr, std::string message);

// The node a "$ref" names inside the schema document, or null.
const json::Value* resolve_ref(const json::Value& root, std::string_view reference);

// Counts of array items walked and skipped, for diagnostics; kept by whoever
// validates (an incremental validator, a test), never by the thread.
struct WalkStats {
  std::uint64_t items_walked = 0;
  std::uint64_t items_skipped = 0;
};

// Validates `value` against `node` (a node inside `root`). `previous`, when
// given, is an earlier version of `value`: array items equal to their earlier
// counterpart are skipped. `stats`, when given, counts the items.
Check walk(const json::Value& root, const json::Value& node, const json::Value& value, const json::Value* previous,
           const Ptr& ptr, WalkStats* stats = nullptr);
Check validate(const json::Value& root, const json::Value& node, const json::Value& value, std::string_view prefix);

// Nesting of walks (schema nodes within value levels) and of "$ref" hops
// allowed before a walk gives up with "recursion limit exceeded"; guards the
// stack against reference cycles and absurdly deep values.
inline constexpr std::size_t kWalkDepthLimit = 1024;

// What a loaded schema knows about itself beyond its JSON: for each union
// whose branches name their command "type" by a constant, which branches a
// given type can pass. Built once per schema.
struct SchemaIndex;

class ContractSchema {
 public:
  explicit ContractSchema(json::Value root);
  explicit ContractSchema(std::shared_ptr<const json::Value> root);

  // The schema of the current product directory, from the process-wide cache
  // while the file is unchanged. "failed to read {}: {}" / "invalid JSON {}: {}".
  static std::expected<ContractSchema, std::string> load();

  const json::Value& root() const { return *root_; }
  // schema::walk inside this schema, using its index.
  Check walk(const json::Value& node, const json::Value& value, const json::Value* previous, const Ptr& ptr,
             WalkStats* stats = nullptr) const;
  const std::shared_ptr<const json::Value>& shared_root() const { return root_; }
  // Two handles of one load share the document.
  bool same_instance(const ContractSchema& other) const { return root_ == other.root_; }
  // The same instance, or equal JSON.
  bool same_schema(const ContractSchema& other) const;

  // The member `name` of "$defs"; "missing schema def {}" with an empty pointer.
  std::expected<const json::Value*, SchemaError> def(std::string_view name) const;
  Check validate_def(std::string_view name, const json::Value& value) const;
  Check validate_score_slice(const json::Value& value) const;
  Check validate_command_envelope(const json::Value& value) const;

 private:
  std::shared_ptr<const json::Value> root_;
  std::shared_ptr<const SchemaIndex> index_;
};

}  // namespace schema
