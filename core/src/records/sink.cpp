#include "records/sink.h"

#include <cmath>

namespace records {

void ValueSink::f64(double v) {
  if (!frames_.empty() && frames_.back().in_key) {
    frames_.back().key = json::format_f64(v);
    return;
  }
  // A value that is not finite has no JSON number; it becomes null.
  put(std::isfinite(v) ? json::Value(v) : json::Value());
}

void ValueSink::str(std::string_view s) {
  if (!frames_.empty() && frames_.back().in_key) {
    frames_.back().key.assign(s);
    return;
  }
  put(json::Value(std::string(s)));
}

void ValueSink::raw(std::string_view text) {
  auto v = json::parse(text);
  if (!v) {
    ok_ = false;
    put(json::Value());
    return;
  }
  put(std::move(*v));
}

void ValueSink::put(json::Value v) {
  if (frames_.empty()) {
    root_ = std::move(v);
    return;
  }
  Frame& f = frames_.back();
  if (f.kind == Frame::Array) {
    f.items.push_back(std::move(v));
    return;
  }
  if (f.in_key) {
    // An integer map key: its decimal text becomes the member name.
    if (v.kind() == json::Kind::Unsigned) f.key = std::to_string(v.as_unsigned());
    else if (v.kind() == json::Kind::Negative) f.key = std::to_string(v.as_negative());
    return;
  }
  f.members.emplace_back(std::move(f.key), std::move(v));
  f.key.clear();
}

void ValueSink::pop() {
  Frame f = std::move(frames_.back());
  frames_.pop_back();
  if (f.kind == Frame::Array) put(json::Value(std::move(f.items)));
  else put(json::Value(json::Object::from_unsorted(std::move(f.members))));
}

}  // namespace records
