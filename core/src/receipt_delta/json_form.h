#pragma once
// A record's JSON form as an in-memory value, as the comparisons need it.

#include <optional>

#include "json/value.h"
#include "records/codec.h"
#include "records/sink.h"

namespace receipt_delta {

// Nothing when a part of the record has no JSON form.
template <class T>
std::optional<json::Value> json_form(const T& record) {
  records::ValueSink sink;
  records::Codec<T>::write(sink, record);
  if (!sink.ok()) return std::nullopt;
  return sink.take();
}

}  // namespace receipt_delta
