#include "command/router.h"

#include <fmt/format.h>

#include "command/receipts.h"
#include "command/route_table.h"

namespace command {

Outcome apply_command_body(model::Document& document, const json::Value& command, std::string_view command_id,
                           DeliveryCache* delivery_cache) {
  const json::Value* type_value = command.get("type");
  const std::string_view type =
      type_value != nullptr && type_value->is_string() ? std::string_view(type_value->as_string()) : std::string_view();
  const std::shared_ptr<const Route> route = find_route(type);
  if (!route) return fail("unsupported_command", fmt::format("unknown command {}", type));

  std::string digest_before;
  if (route->success == SuccessRule::ContentChecked) {
    auto digest = content_digest(document);
    if (!digest) return std::move(digest.error());
    digest_before = std::move(*digest);
  }
  HandlerAnswer answer = route->run(RouteArgs{document, command, command_id, delivery_cache});
  return convert_answer(*route, document, std::move(answer), digest_before);
}

}  // namespace command
