#include "persist/persisted_document.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

#include "json/input_scan.h"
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

namespace {

// One reading of the text as a document: the document, the keys no field
// took and, in the wrapper form, the format as read.
struct Reading {
  model::Document document;
  records::IgnoredKeySet stray;
  std::optional<std::uint32_t> format;
};

json::Result<Reading> read_wrapper(std::string_view text) {
  Reading out;
  auto stored = records::from_json_tracked<StoredDocument>(text, out.stray);
  if (!stored) return std::unexpected(std::move(stored.error()));
  out.format = stored->history_format;
  out.document = std::move(stored->document);
  return out;
}

json::Result<Reading> read_bare(std::string_view text) {
  Reading out;
  auto bare = records::from_json_tracked<model::Document>(text, out.stray);
  if (!bare) return std::unexpected(std::move(bare.error()));
  out.document = std::move(*bare);
  return out;
}

enum class Form { Wrapper, Bare };

json::Result<Reading> read_as(Form form, std::string_view text) {
  return form == Form::Wrapper ? read_wrapper(text) : read_bare(text);
}

// The form a text most likely has, from its first bytes; nothing for a text
// that is not an object.
std::optional<Form> likely_form(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && json::scan::is_ws(text[i])) ++i;
  if (i == text.size() || text[i] != '{') return std::nullopt;
  return text.substr(i).starts_with(R"({"history_format":)") ? Form::Wrapper : Form::Bare;
}

// The header decides the form; the reading follows it. A successful reading
// of the likely form is taken without the header when the header could not
// have decided otherwise: a wrapper that reads whole has a well-formed text
// and a single 32-bit format, so its header is that format; a bare object
// that reads whole and has no top-level `history_format` key has no format
// in its header. Any other outcome goes through the header, so every text
// gets the answer and the message of the two readings in their order.
json::Result<Reading> read_stored(std::string_view text) {
  const std::optional<Form> guess = likely_form(text);
  std::optional<json::Result<Reading>> guessed;
  if (guess) {
    guessed = read_as(*guess, text);
    if (*guessed && (*guess == Form::Wrapper || !(*guessed)->stray.contains("history_format"))) return std::move(*guessed);
  }
  auto header = read_stored_header(text);
  if (!header) return std::unexpected(std::move(header.error()));
  const Form form = header->history_format ? Form::Wrapper : Form::Bare;
  if (guess == form) return std::move(*guessed);
  return read_as(form, text);
}

}  // namespace

std::expected<model::Document, std::string> decode_persisted_document(std::string_view text, std::string_view label) {
  auto reading = read_stored(text);
  if (!reading) return std::unexpected(decode_failure(label, reading.error()));
  if (!reading->stray.empty())
    return std::unexpected(fmt::format("incompatible_document_fields: {}: {}", label, fmt::join(reading->stray, ", ")));
  if (reading->format && *reading->format != kHistoryFormat)
    return std::unexpected(fmt::format("unsupported history document format {}", *reading->format));

  model::Document document = std::move(reading->document);
  sound_map::migrate_default_carriers(document);
  repair_kit_piece_ties(document);
  return document;
}

}  // namespace persist
