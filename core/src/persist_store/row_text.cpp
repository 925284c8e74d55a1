#include "persist_store/row_text.h"

#include <algorithm>

namespace persist {

unsigned char RowText::byte(std::uint64_t position) const {
  if (!payload_) return static_cast<unsigned char>(text_[position]);
  if (position < kRowPrefixLength) return static_cast<unsigned char>(kStoredDocumentPrefix[position]);
  const std::uint64_t at = position - kRowPrefixLength;
  if (at >= payload_->total) return '}';
  const history::PayloadPiece& piece = payload_->pieces[payload_->piece_index(at)];
  return static_cast<unsigned char>(payload_->piece_bytes(piece)[at - piece.start]);
}

std::string_view RowText::slice(std::uint64_t from, std::uint64_t to, std::string& scratch) const {
  if (!payload_) return text_.substr(from, to - from);
  const std::uint64_t body_end = kRowPrefixLength + payload_->total;
  if (from >= kRowPrefixLength && to <= body_end)
    return payload_->slice(from - kRowPrefixLength, to - kRowPrefixLength, scratch);
  scratch.clear();
  scratch.reserve(to - from);
  if (from < kRowPrefixLength) scratch.append(kStoredDocumentPrefix.substr(from, std::min(to, kRowPrefixLength) - from));
  const std::uint64_t inner_from = std::max(from, kRowPrefixLength);
  const std::uint64_t inner_to = std::min(to, body_end);
  if (inner_from < inner_to) {
    payload_->for_each_run(inner_from - kRowPrefixLength, inner_to - kRowPrefixLength, [&](std::string_view run) {
      scratch.append(run);
      return true;
    });
  }
  if (to > body_end) scratch.push_back('}');
  return scratch;
}

}  // namespace persist
