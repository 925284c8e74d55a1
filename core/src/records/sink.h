#pragma once
// Sinks of the record writers. One field walk per record drives every sink;
// each sink sees the same keys in the same order with the same omissions.
// The operations are the concept RecordSink (records/sink_concept.h).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "json/reader.h"
#include "json/text_scan.h"
#include "json/value.h"
#include "json/writer.h"
#include "records/sink_concept.h"

namespace records {

// Output of the text sinks: appends bytes; a raw fragment is finished JSON
// text that the output may keep by reference instead of copying.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  virtual bool write(std::string_view bytes) = 0;
  virtual bool write_raw_fragment(std::string_view fragment) { return write(fragment); }
};

// JSON text: compact, or indented by two spaces with "key": value.
template <bool Pretty>
class TextSinkT {
 public:
  explicit TextSinkT(std::string& out) : out_(out) {}

  bool ok() const { return ok_; }

  void null_value() { scalar("null"); }
  void none() { scalar("null"); }
  void some() {}
  void boolean(bool b) { scalar(b ? "true" : "false"); }
  void u8(std::uint8_t v) { unsigned_(v); }
  void u16(std::uint16_t v) { unsigned_(v); }
  void u32(std::uint32_t v) { unsigned_(v); }
  void u64(std::uint64_t v) { unsigned_(v); }
  void i8(std::int8_t v) { signed_(v); }
  void i16(std::int16_t v) { signed_(v); }
  void i32(std::int32_t v) { signed_(v); }
  void i64(std::int64_t v) { signed_(v); }
  void f64(double v) {
    if (in_key_) {
      out_ += '"';
      json::write_f64(out_, v);
      out_ += '"';
    } else {
      json::write_f64(out_, v);
    }
  }
  void str(std::string_view s) { quoted(s); }

  void begin_struct(std::string_view) { open('{'); }
  void field(std::string_view key) {
    if (!Pretty && json::text::is_plain(key)) {
      // The common case in one step: [,]"key":
      const bool comma = !first_.back();
      first_.back() = 0;
      const std::size_t at = out_.size();
      const std::size_t size = at + comma + key.size() + 3;
      out_.resize_and_overwrite(size, [&](char* p, std::size_t) {
        p += at;
        if (comma) *p++ = ',';
        *p++ = '"';
        json::text::copy_text(p, key.data(), key.size());
        p += key.size();
        p[0] = '"';
        p[1] = ':';
        return size;
      });
      return;
    }
    separator();
    quoted(key);
    out_ += Pretty ? ": " : ":";
  }
  void end_struct() { close('}'); }

  void begin_seq() { open('['); }
  void element() { separator(); }
  void end_seq() { close(']'); }

  void begin_map() { open('{'); }
  void map_key() {
    separator();
    in_key_ = true;
  }
  void map_value() {
    in_key_ = false;
    out_ += Pretty ? ": " : ":";
  }
  void end_map() { close('}'); }

  void unit_variant(std::string_view, std::uint32_t, std::string_view tag) { str(tag); }
  void begin_struct_variant(std::string_view, std::uint32_t, std::string_view tag) {
    open('{');
    field(tag);
    open('{');
  }
  void end_struct_variant() {
    close('}');
    close('}');
  }

  void value(const json::Value& v) {
    if (Pretty) json::write_pretty(out_, v, static_cast<int>(first_.size()));
    else json::write_compact(out_, v);
  }
  void raw(std::string_view text) {
    if (stream_) {
      flush();
      if (ok_ && !stream_->write_raw_fragment(text)) ok_ = false;
    } else {
      out_.append(text);
    }
  }

  // Hands the text written so far to the stream (if any).
  void flush() {
    if (stream_ && !out_.empty()) {
      if (ok_ && !stream_->write(out_)) ok_ = false;
      out_.clear();
    }
  }

 protected:
  // Text sinks over a stream buffer their bytes and pass raw fragments on
  // separately, so that the stream may keep large fragments by reference.
  TextSinkT(std::string& buffer, ByteOutput& stream) : out_(buffer), stream_(&stream) {}

 private:
  void scalar(std::string_view s) { out_.append(s); }

  // Text without escapes is copied in one step; the engine escapes the rest.
  void quoted(std::string_view s) {
    if (!json::text::is_plain(s)) {
      json::write_string(out_, s);
      return;
    }
    const std::size_t at = out_.size();
    const std::size_t size = at + s.size() + 2;
    // The size handed to the callback may be the grown capacity (libstdc++ 12),
    // so the wanted size is kept here.
    out_.resize_and_overwrite(size, [&](char* p, std::size_t) {
      p[at] = '"';
      json::text::copy_text(p + at + 1, s.data(), s.size());
      p[size - 1] = '"';
      return size;
    });
  }
  void unsigned_(std::uint64_t v) {
    if (in_key_) out_ += '"';
    json::write_u64(out_, v);
    if (in_key_) out_ += '"';
  }
  void signed_(std::int64_t v) {
    if (in_key_) out_ += '"';
    json::write_i64(out_, v);
    if (in_key_) out_ += '"';
  }
  void open(char c) {
    out_ += c;
    first_.push_back(1);
  }
  void separator() {
    if (first_.back()) {
      first_.back() = 0;
      if (Pretty) newline(first_.size());
    } else {
      out_ += ',';
      if (Pretty) newline(first_.size());
    }
  }
  void close(char c) {
    bool empty = first_.back() != 0;
    first_.pop_back();
    if (Pretty && !empty) newline(first_.size());
    out_ += c;
  }
  void newline(std::size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
  }

  std::string& out_;
  ByteOutput* stream_ = nullptr;
  std::string first_;  // per open container: 1 until its first member
  bool in_key_ = false;
  bool ok_ = true;
};

using CompactSink = TextSinkT<false>;
using PrettySink = TextSinkT<true>;

// Compact text written to a byte output; call flush() when done.
class StreamSink : public TextSinkT<false> {
 public:
  explicit StreamSink(ByteOutput& out) : TextSinkT<false>(buffer_, out) {}

 private:
  std::string buffer_;
};

// Builds an in-memory JSON value; object members end up in key order.
class ValueSink {
 public:
  bool ok() const { return ok_; }
  json::Value take() { return std::move(root_); }

  void null_value() { put(json::Value()); }
  void none() { put(json::Value()); }
  void some() {}
  void boolean(bool b) { put(json::Value(b)); }
  void u8(std::uint8_t v) { put(json::Value(static_cast<std::uint64_t>(v))); }
  void u16(std::uint16_t v) { put(json::Value(static_cast<std::uint64_t>(v))); }
  void u32(std::uint32_t v) { put(json::Value(static_cast<std::uint64_t>(v))); }
  void u64(std::uint64_t v) { put(json::Value(v)); }
  void i8(std::int8_t v) { put(json::Value(static_cast<std::int64_t>(v))); }
  void i16(std::int16_t v) { put(json::Value(static_cast<std::int64_t>(v))); }
  void i32(std::int32_t v) { put(json::Value(static_cast<std::int64_t>(v))); }
  void i64(std::int64_t v) { put(json::Value(static_cast<std::int64_t>(v))); }
  void f64(double v);
  void str(std::string_view s);

  void begin_struct(std::string_view) { push(Frame::Object); }
  void field(std::string_view key) { frames_.back().key.assign(key); }
  void end_struct() { pop(); }
  void begin_seq() { push(Frame::Array); }
  void element() {}
  void end_seq() { pop(); }
  void begin_map() { push(Frame::Object); }
  void map_key() { frames_.back().in_key = true; }
  void map_value() { frames_.back().in_key = false; }
  void end_map() { pop(); }
  void unit_variant(std::string_view, std::uint32_t, std::string_view tag) { str(tag); }
  void begin_struct_variant(std::string_view, std::uint32_t, std::string_view tag) {
    push(Frame::Object);
    field(tag);
    push(Frame::Object);
  }
  void end_struct_variant() {
    pop();
    pop();
  }
  void value(const json::Value& v) { put(v); }
  void raw(std::string_view text);

 private:
  struct Frame {
    enum Kind { Array, Object } kind;
    json::Array items;
    std::vector<json::Object::Member> members;
    std::string key;
    bool in_key = false;
  };
  void push(Frame::Kind k) { frames_.push_back(Frame{k, {}, {}, {}, false}); }
  void pop();
  void put(json::Value v);

  std::vector<Frame> frames_;
  json::Value root_;
  bool ok_ = true;
};

static_assert(RecordSink<CompactSink>);
static_assert(RecordSink<PrettySink>);
static_assert(RecordSink<StreamSink>);
static_assert(RecordSink<ValueSink>);

}  // namespace records
