#pragma once
// The byte sinks through which the document's JSON reaches a history
// payload. Every sink refuses to grow a payload past 256 MiB and counts every
// byte it accepts, copied or referenced, on the model's serialize cursor.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/limits.h"
#include "records/sink.h"

namespace history {

// The text of the sinks' output error.
inline constexpr std::string_view kLimitError = "history_storage_limit";
// Record texts this long or longer are referenced instead of copied.
inline constexpr std::uint64_t kReferencedText = 4096;

struct Segment {
  enum Kind : std::uint8_t { Owned = 0, Referenced = 1 };
  Kind kind = Owned;
  std::uint64_t a = 0;  // owned: begin in bytes; referenced: payload offset
  std::uint64_t b = 0;  // owned: end in bytes; referenced: length
};

struct SegmentedBuf {
  std::string bytes;
  std::vector<Segment> segments;
  std::uint64_t total = 0;  // owned bytes plus referenced texts
};

// Whether `length` more bytes fit after `total`.
bool fits_payload(std::uint64_t total, std::uint64_t length);

class SegmentedWriter : public records::ByteOutput {
 public:
  explicit SegmentedWriter(std::unique_ptr<SegmentedBuf> buf) : buf_(std::move(buf)) {}

  bool write(std::string_view bytes) override;
  // Keeps a text of 4096 bytes or more as a reference; copies a shorter one.
  bool write_raw_fragment(std::string_view text) override;

  const SegmentedBuf& buf() const { return *buf_; }
  std::unique_ptr<SegmentedBuf> take() { return std::move(buf_); }
  // The output error, once a write was refused.
  const std::optional<std::string>& error() const { return error_; }

 private:
  bool refuse();
  std::unique_ptr<SegmentedBuf> buf_;
  std::optional<std::string> error_;
};

// The compact JSON formatter over the segmented writer: the standard one,
// except that raw fragments go to the writer separately so that it may keep
// them by reference.
class SpanFormatter : public records::StreamSink {
 public:
  explicit SpanFormatter(SegmentedWriter& out) : records::StreamSink(out) {}
};

// A plain growable byte buffer with the same limit.
class LimitedBytes : public records::ByteOutput {
 public:
  explicit LimitedBytes(std::uint64_t reserve);
  bool write(std::string_view bytes) override;

  std::string& bytes() { return bytes_; }
  const std::optional<std::string>& error() const { return error_; }

 private:
  std::string bytes_;
  std::optional<std::string> error_;
};

}  // namespace history
