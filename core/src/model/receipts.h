#pragma once
// Command receipts: the canonical text of an applied command and the result
// answered for it. A result is a shared JSON value, copied on first write,
// so receipts are cheap to copy into undo snapshots and answers.

#include <memory>
#include <string>
#include <string_view>

#include "json/value.h"

namespace model {

class ReceiptResult {
 public:
  ReceiptResult();
  explicit ReceiptResult(json::Value value);

  const json::Value& value() const { return *value_; }
  // Takes a private copy first while the value is shared with another holder.
  json::Value& value_mut();

  // The member of that name of an object value; null for anything else.
  const json::Value& member(std::string_view key) const;
  // The member for writing, added as null when absent; a null value first
  // becomes an empty object. Nothing (null pointer) when the value is neither
  // an object nor null: such a value has no members to write.
  json::Value* member_mut(std::string_view key);

  json::Value to_value() const { return *value_; }
  // The compact text of the value, for diagnostics.
  std::string to_string() const;

  friend bool operator==(const ReceiptResult& a, const ReceiptResult& b) {
    return a.value_ == b.value_ || *a.value_ == *b.value_;
  }
  friend bool operator==(const ReceiptResult& a, const json::Value& b) { return *a.value_ == b; }

 private:
  std::shared_ptr<json::Value> value_;
};

struct Receipt {
  std::shared_ptr<const std::string> canonical;  // never null once made
  ReceiptResult result;

  static Receipt make(std::string canonical, ReceiptResult result) {
    return Receipt{std::make_shared<const std::string>(std::move(canonical)), std::move(result)};
  }
  std::string_view canonical_text() const { return canonical ? std::string_view(*canonical) : std::string_view(); }

  friend bool operator==(const Receipt& a, const Receipt& b) {
    return a.canonical_text() == b.canonical_text() && a.result == b.result;
  }
};

}  // namespace model
