#include "model/receipts.h"

#include "json/writer.h"

namespace model {

ReceiptResult::ReceiptResult() : value_(std::make_shared<json::Value>()) {}

ReceiptResult::ReceiptResult(json::Value value) : value_(std::make_shared<json::Value>(std::move(value))) {}

json::Value& ReceiptResult::value_mut() {
  // Only this thread writes, so a count of one cannot grow meanwhile.
  if (value_.use_count() > 1) value_ = std::make_shared<json::Value>(*value_);
  return *value_;
}

const json::Value& ReceiptResult::member(std::string_view key) const {
  static const json::Value kNull;
  const json::Value* found = value_->get(key);
  return found ? *found : kNull;
}

json::Value* ReceiptResult::member_mut(std::string_view key) {
  if (!value_->is_null() && !value_->is_object()) return nullptr;
  json::Value& v = value_mut();
  if (v.is_null()) v = json::Object();
  return &v.as_object()[key];
}

std::string ReceiptResult::to_string() const { return json::to_compact(*value_); }

}  // namespace model
