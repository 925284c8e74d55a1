#include "command/receipts.h"

#include <utility>

#include "model/document_json.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace command {

void store_receipt(model::Document& document, std::string_view command_id, std::string canonical,
                   json::Value& result, std::string_view command_digest) {
  if (result.is_object()) result.as_object().insert_or_assign("command_digest", json::Value(command_digest));
  document.receipts.insert_or_assign(std::string(command_id),
                                     model::Receipt::make(std::move(canonical), model::ReceiptResult(result)));
}

std::expected<std::string, Fail> content_digest(const model::Document& document) {
  // The value writer cannot refuse a document; a non-object form would be a
  // writer fault and is answered as one.
  json::Value form = records::to_value(document);
  if (!form.is_object()) return std::unexpected(fail("internal_fault", std::string_view("document did not write as a JSON object")));
  form.as_object().insert_or_assign("revision", json::Value(0u));
  return schema::canonical_sha256(form);
}

std::expected<Applied, Fail> unmoved(const model::Document& document, std::string_view before,
                                     std::vector<std::string> affected_ids) {
  auto now = content_digest(document);
  if (!now) return std::unexpected(std::move(now.error()));
  if (*now != before) return Applied{"applied", std::move(affected_ids)};
  return Applied{"no_op", {}};
}

}  // namespace command
