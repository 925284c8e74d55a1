#include "persist/persisted_document.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

#include "model/document_json.h"
#include "persist/kit_tie_repair.h"
#include "persist/seams/default_carriers.h"
#include "records/api.h"

namespace persist {
namespace {

struct StoredDocument {
  std::uint32_t history_format = 0;
  model::Document document;
};

}  // namespace
}  // namespace persist

template <>
struct records::Describe<persist::StoredHeader> {
  static constexpr std::string_view name = "Header";
  static constexpr auto fields = std::tuple{records::field("history_format", &persist::StoredHeader::history_format)};
};

template <>
struct records::Describe<persist::StoredDocument> {
  static constexpr std::string_view name = "StoredDocument";
  static constexpr auto fields = std::tuple{records::field("history_format", &persist::StoredDocument::history_format),
                                            records::field("document", &persist::StoredDocument::document)};
};

namespace persist {
namespace {

std::string decode_failure(std::string_view label, const json::Error& e) {
  return fmt::format("decode {}: {}", label, e.to_string());
}

}  // namespace

json::Result<StoredHeader> read_stored_header(std::string_view text) {
  return records::from_json<StoredHeader>(text);
}

std::expected<std::string, std::string> serialize_persisted_document(const model::Document& document) {
  // The Document's writer has no failing path (non-finite numbers are
  // written as null), so "serialize versioned document: {}" never arises.
  std::string out;
  out.reserve(128);
  out += kStoredDocumentPrefix;
  records::append_json(out, document);
  out += '}';
  return out;
}

std::expected<model::Document, std::string> decode_persisted_document(std::string_view text, std::string_view label) {
  auto header = read_stored_header(text);
  if (!header) return std::unexpected(decode_failure(label, header.error()));

  records::IgnoredKeySet stray;
  model::Document document;
  std::optional<std::uint32_t> format;
  if (header->history_format) {
    auto stored = records::from_json_tracked<StoredDocument>(text, stray);
    if (!stored) return std::unexpected(decode_failure(label, stored.error()));
    format = stored->history_format;
    document = std::move(stored->document);
  } else {
    auto bare = records::from_json_tracked<model::Document>(text, stray);
    if (!bare) return std::unexpected(decode_failure(label, bare.error()));
    document = std::move(*bare);
  }
  if (!stray.empty())
    return std::unexpected(fmt::format("incompatible_document_fields: {}: {}", label, fmt::join(stray, ", ")));
  if (format && *format != kHistoryFormat)
    return std::unexpected(fmt::format("unsupported history document format {}", *format));

  sound_map::migrate_default_carriers(document);
  repair_kit_piece_ties(document);
  return document;
}

}  // namespace persist
