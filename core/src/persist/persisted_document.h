#pragma once
// The stored text of a document: the compact wrapper
// {"history_format":1,"document":...} around the Document's own JSON form,
// and the older bare form that is still read. Every decoded document gets
// the repairs on reading before anyone sees it.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "json/error.h"
#include "model/document.h"

namespace persist {

// The only wrapper format this core writes or reads.
inline constexpr std::uint32_t kHistoryFormat = 1;
// What every written text starts with.
inline constexpr std::string_view kStoredDocumentPrefix = R"({"history_format":1,"document":)";

// The pre-read of a stored text: only `history_format` is looked at; an
// absent member and JSON null both read as none.
struct StoredHeader {
  std::optional<std::uint32_t> history_format;
};

// Reads the whole text as a header: every other member is skipped without
// being built, but the text must still be one well-formed value.
json::Result<StoredHeader> read_stored_header(std::string_view text);

// The wrapper text of a document.
std::expected<std::string, std::string> serialize_persisted_document(const model::Document& document);

// Either form; `label` names the stored text in the messages ("working
// document", "score snapshot", ...). Nothing is written back.
std::expected<model::Document, std::string> decode_persisted_document(std::string_view text, std::string_view label);

}  // namespace persist
