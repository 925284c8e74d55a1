#include "history/chunk_identity.h"
#include "history/limits.h"
#include "history/payload_serialize.h"
#include "history/snapshot.h"
#include "history/style_heal.h"
#include "history/utf8_check.h"
#include "model/document.h"
#include "persist/persisted_document.h"
#include "persist/validate.h"

namespace history {

namespace {

void heal_styles(model::Document& document) {
  for (model::StyleRecord& record : document.styles) style_store::heal_font_digest(record);
}

Result<model::Document> decoded_valid(std::string_view text, std::string_view label, bool heal) {
  if (auto bad = utf8_error(text)) return invalid(std::move(*bad));
  auto document = persist::decode_persisted_document(text, label);
  if (!document) return invalid(std::move(document.error()));
  if (heal) heal_styles(*document);
  if (auto valid = persist::validate_document(*document); !valid) return invalid(std::move(valid.error()));
  return std::move(*document);
}

}  // namespace

Result<model::Document> Snapshot::parse_validated(const Snapshot& snapshot, std::string_view bytes) {
  if (auto bad = utf8_error(bytes)) return invalid(std::move(*bad));
  auto document = persist::decode_persisted_document(bytes, "history document");
  if (!document) return invalid(std::move(document.error()));
  if (document->document_id != snapshot.document_id || document->revision != snapshot.revision)
    return invalid("history metadata differs from decoded document");
  if (snapshot.legacy_font_heal) heal_styles(*document);
  if (auto valid = persist::validate_document(*document); !valid) return invalid(std::move(valid.error()));
  return std::move(*document);
}

Result<Snapshot> Snapshot::from_legacy_json(std::string_view bytes) {
  if (bytes.size() > kMaxPayloadRawBytes) return fault("legacy snapshot exceeds inflated size limit");
  auto document = decoded_valid(bytes, "legacy history", true);
  if (!document) return std::unexpected(std::move(document.error()));
  auto payload = std::make_shared<const PayloadBytes>(PayloadBytes::from_bytes(std::string(bytes)));
  const PayloadIdentity identity = identity_with_spans(*payload, {});
  return encode(payload, identity.digest, identity.chunk_starts, *document, true, {});
}

}  // namespace history
