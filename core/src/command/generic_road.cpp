#include "command/generic_road.h"

#include <utility>

#include "command/commit_applied.h"
#include "command/preview_assembly.h"
#include "command/road_candidate.h"

namespace command {

void run_generic_road(json::Value& result, model::Document& document, const json::Value& envelope,
                      const json::Value& command, const EnvelopeFacts& facts, bool previewed,
                      const schema::ContractSchema& schema, std::string_view command_digest,
                      const std::optional<std::string>& store_path, DeliveryCache* /*delivery_cache*/) {
  // The body runs without the delivery cache: a candidate may be dropped.
  const RoadCall call{command, facts, document.revision, previewed};
  auto road = run_and_settle(document, call);
  if (!road) {
    result = std::move(road.error());
    return;
  }
  const bool remember_clean = store_path.has_value() && facts.mode == "apply";
  if (auto valid = validate_settled(document, *road, call, schema, remember_clean); !valid) {
    result = std::move(valid.error());
    return;
  }
  collect_for_answer(document, *road, call);
  result = previewed ? assemble_preview(document, std::move(*road), call, command_digest)
                     : commit_applied(document, std::move(*road), call, envelope, command_digest);
}

}  // namespace command
