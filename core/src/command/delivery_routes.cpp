// "deliver" and "export_pdfs": the checks the router makes before the
// delivery handler runs.
#include <fmt/format.h>

#include "command/route_registrations.h"
#include "command/seams/delivery_commands.h"
#include "json/writer.h"

namespace command {
namespace {

const std::string* string_member(const json::Value& command, std::string_view name) {
  const json::Value* v = command.get(name);
  return v != nullptr && v->is_string() ? &v->as_string() : nullptr;
}

Outcome deliver_route(const RouteArgs& a) {
  const std::string* grant = string_member(a.command, "destination_grant");
  if (grant == nullptr || grant->empty()) return fail("missing_target", "deliver names no destination_grant");
  if (is_filesystem_path(*grant))
    return fail("unsupported_construct",
                fmt::format("destination_grant {} is a filesystem path; a destination grant is a native permission "
                            "handle held by the shell, not a path supplied by a model",
                            json::to_compact(json::Value(*grant))));
  const std::string* directory = string_member(a.command, "directory");
  if (directory == nullptr || directory->empty())
    return fail("missing_target",
                "a destination grant is a handle the shell holds; the core cannot resolve it to a directory, so a "
                "delivery dispatch passes the directory the shell holds it for");
  return deliver_cmd(a.document, a.command, *directory, a.delivery_cache);
}

Outcome export_pdfs_route(const RouteArgs& a) {
  const std::string* directory = string_member(a.command, "directory");
  return deliver_cmd(a.document, a.command, directory != nullptr ? *directory : std::string(), a.delivery_cache);
}

}  // namespace

void register_delivery_routes(RouteTable& table) {
  table.add("deliver", make_full_route(&deliver_route));
  table.add("export_pdfs", make_full_route(&export_pdfs_route));
}

}  // namespace command
