#pragma once
// JSON forms of receipts. A result is written as exactly the JSON value it
// holds and read from any value; a receipt is {"canonical":..,"result":..}.
// The undo history only ever writes receipts (into value trees).

#include <memory>
#include <string>

#include "model/receipts.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace model::json_forms {

// A shared, immutable text, written as the text it holds.
struct SharedTextCodec {
  using Text = std::shared_ptr<const std::string>;
  static records::Result<Text> read(records::TextIn& in, const records::KeyPath* path) {
    auto s = records::Codec<std::string>::read(in, path);
    if (!s) return std::unexpected(s.error());
    return std::make_shared<const std::string>(std::move(*s));
  }
  template <class Node>
  static records::Result<Text> read_tree(const Node& n) {
    auto s = records::Codec<std::string>::read_tree(n);
    if (!s) return std::unexpected(s.error());
    return std::make_shared<const std::string>(std::move(*s));
  }
  template <class S>
  static void write(S& s, const Text& v) {
    s.str(v ? std::string_view(*v) : std::string_view());
  }
};

}  // namespace model::json_forms

template <>
struct records::Codec<model::ReceiptResult> {
  static Result<model::ReceiptResult> read(TextIn& in, const KeyPath* path) {
    auto v = Codec<json::Value>::read(in, path);
    if (!v) return std::unexpected(v.error());
    return model::ReceiptResult(std::move(*v));
  }
  template <class Node>
  static Result<model::ReceiptResult> read_tree(const Node& n) {
    auto v = Codec<json::Value>::read_tree(n);
    if (!v) return std::unexpected(v.error());
    return model::ReceiptResult(std::move(*v));
  }
  template <class S>
  static void write(S& s, const model::ReceiptResult& v) {
    s.value(v.value());
  }
};

template <>
struct records::Describe<model::Receipt> {
  using T = model::Receipt;
  static constexpr std::string_view name = "Receipt";
  static constexpr auto fields =
      std::tuple{records::field_with<model::json_forms::SharedTextCodec>("canonical", &T::canonical),
                 records::field("result", &T::result)};
};

// Instantiated once, in receipts_json.cpp.
QM_RECORD_EXTERN(model::Receipt);
