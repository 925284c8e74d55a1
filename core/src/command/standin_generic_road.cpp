// TEMPORARY STAND-IN of the generic road until its own code lands: the body
// on a copy; a preview keeps the copy as a preview record, an applied change
// becomes the document one revision on.

#include <string>

#include "command/generic_road.h"
#include "command/receipts.h"
#include "command/result.h"
#include "command/router.h"
#include "command/command_body.h"
#include "schema/canonical.h"

namespace command {

// Stand-in generic road: the body on a copy; a preview keeps the copy as a
// preview record, an applied change becomes the document one revision on.
void run_generic_road(json::Value& result, model::Document& document, const json::Value& envelope,
                      const json::Value& command, const EnvelopeFacts& facts, bool previewed,
                      const schema::ContractSchema&, std::string_view command_digest,
                      const std::optional<std::string>&, DeliveryCache*) {
  model::Document candidate = document;
  Outcome outcome = apply_command(candidate, command, facts.command_id);
  if (auto* failure = std::get_if<Fail>(&outcome)) {
    result = fail_result(std::move(*failure), facts.command_id, facts.base_revision, document.revision);
    return;
  }
  auto& applied = std::get<Applied>(outcome);
  if (previewed) {
    const std::string key = "preview_" + facts.command_id;
    document.previews.insert_or_assign(key, model::pending::PreviewRecord(std::move(candidate), 0, 0));
    document.preview_set.insert(facts.command_id);
    result = result_ok(facts.command_id, "preview", facts.base_revision, document.revision,
                       std::move(applied.affected_ids));
    return;
  }
  if (applied.status != "applied") {
    result = result_ok(facts.command_id, "no_op", facts.base_revision, document.revision, {});
    return;
  }
  candidate.revision = document.revision + 1;
  candidate.receipts = document.receipts;
  document = std::move(candidate);
  result = result_ok(facts.command_id, "applied", facts.base_revision, document.revision,
                     std::move(applied.affected_ids));
  store_receipt(document, facts.command_id, schema::canonical_json(envelope), result, command_digest);
}

}  // namespace command
