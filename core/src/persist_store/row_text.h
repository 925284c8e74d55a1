#pragma once
// The stored document text handed to a snapshot write: either the whole
// wrapper text, or a history payload that stands for the text
// {"history_format":1,"document":<payload>} without being spelled out.

#include <cstdint>
#include <string>
#include <string_view>

#include "history/last_capture.h"
#include "history/payload_bytes.h"
#include "persist/persisted_document.h"

namespace persist {

// The history's cut of the Document's JSON text: where each chunk starts
// (within the JSON text) and its SHA-256.
using KnownSpan = history::ChunkStart;

inline constexpr std::uint64_t kRowPrefixLength = kStoredDocumentPrefix.size();  // 31

class RowText {
 public:
  // Neither form owns its bytes: they must outlive the row text.
  static RowText text(std::string_view text) { return RowText(text, nullptr); }
  static RowText payload(const history::PayloadBytes& payload) { return RowText({}, &payload); }

  bool is_text() const { return payload_ == nullptr; }
  std::string_view text() const { return text_; }
  const history::PayloadBytes* payload() const { return payload_; }

  std::uint64_t size() const { return payload_ ? payload_->total + kRowPrefixLength + 1 : text_.size(); }
  // The byte at `position` (< size()).
  unsigned char byte(std::uint64_t position) const;
  // The bytes of [from, to), borrowed when possible, else built in `scratch`.
  std::string_view slice(std::uint64_t from, std::uint64_t to, std::string& scratch) const;
  // The whole text; borrowed in the text form.
  std::string_view spelled(std::string& scratch) const { return slice(0, size(), scratch); }

 private:
  RowText(std::string_view text, const history::PayloadBytes* payload) : text_(text), payload_(payload) {}

  std::string_view text_;
  const history::PayloadBytes* payload_;
};

}  // namespace persist
