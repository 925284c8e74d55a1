#include "abi/query.h"

#include <array>
#include <fmt/format.h>

#include "command/result.h"
#include "history/budget.h"
#include "json/writer.h"
#include "schema/canonical.h"

namespace abi {

namespace {

constexpr std::array<std::string_view, 4> kTypedKinds = {"spans", "preview", "selection_state", "selection_filter"};

json::Value router_refusal(std::string_view kind, std::uint64_t revision, std::string_view code,
                           std::string_view message) {
  return json::Value(json::Object{
      {"error", json::Value(json::Object{{"code", json::Value(code)}, {"message", json::Value(message)}})},
      {"kind", json::Value(kind)},
      {"revision", json::Value(revision)},
      {"schema_version", "1.0.0"},
      {"valid", false},
  });
}

// The four typed kinds leave only in the contract's answer form.
json::Value seal(std::string_view kind, std::uint64_t revision, json::Value object,
                 const schema::ContractSchema& schema) {
  if (std::find(kTypedKinds.begin(), kTypedKinds.end(), kind) == kTypedKinds.end()) return object;
  if (schema.validate_def("query_answer", object)) return object;
  return router_refusal(kind, revision, "internal_fault", "The core produced an invalid query answer");
}

}  // namespace

json::Value route_query(const model::Document& document, const json::Value& query,
                        const schema::ContractSchema& schema) {
  const std::uint64_t current = document.revision;
  const json::Value* kind_value = query.get("kind");
  const std::string kind = kind_value != nullptr && kind_value->is_string() ? kind_value->as_string() : std::string();
  auto refuse = [&](std::string_view code, std::string_view message) {
    return seal(kind, current, router_refusal(kind, current, code, message), schema);
  };
  if (auto checked = schema.validate_def("query", query); !checked) {
    if (checked.error().pointer == "/kind" && !kind.empty()) {
      json::Value probe = query;
      probe.as_object().insert_or_assign("kind", "document_summary");
      if (schema.validate_def("query", probe)) return refuse("unsupported_command", fmt::format("unknown query kind {}", kind));
    }
    return refuse("schema_invalid", "invalid query envelope");
  }
  if (const json::Value* asked = query.get("revision"); asked != nullptr && asked->kind() == json::Kind::Unsigned &&
                                                         asked->as_unsigned() != current)
    return refuse("revision_conflict",
                  fmt::format("query asked for revision {} but the document is at {}", asked->as_unsigned(), current));
  return refuse("unsupported_command", fmt::format("unknown query kind {}", kind));
}

Answer query_route(QmZudadavaHandle& handle, const json::Value& envelope) {
  const std::shared_ptr<const model::Document> document = document_snapshot(handle);
  fault_point("query");
  const std::uint64_t current = document->revision;
  const std::string digest = schema::canonical_sha256(envelope);
  const json::Value* id_value = envelope.get("command_id");
  const std::string command_id = id_value != nullptr && id_value->is_string() ? id_value->as_string() : std::string();
  std::uint64_t base = 0;
  if (const json::Value* b = envelope.get("base_revision"); b != nullptr && b->kind() == json::Kind::Unsigned)
    base = b->as_unsigned();
  const json::Value& command = *envelope.get("command");

  auto answer = [&](json::Value result) {
    if (result.is_object()) {
      json::Object& members = result.as_object();
      const json::Value* status = members.find("status");
      const bool ok = status != nullptr && status->is_string() &&
                      (status->as_string() == "applied" || status->as_string() == "no_op" ||
                       status->as_string() == "preview");
      members.insert_or_assign("command_digest", json::Value(digest));
      members.insert_or_assign("ok", ok);
    }
    return Answer{0, json::to_compact(result)};
  };
  auto reject = [&](std::string_view code, std::string_view message, std::string_view status = "rejected") {
    return answer(command::result_err(command_id, status, base, current, code, message));
  };

  std::string path;
  if (auto bad = schema::bad_denominator_at(envelope, path))
    return answer(command::result_err(id_value != nullptr && id_value->is_string() ? command_id : "unknown",
                                      "rejected", base, current, "schema_invalid",
                                      fmt::format("malformed denominator at {}", *bad)));
  static constexpr std::array<std::string_view, 8> kEnvelopeMembers = {
      "base_revision", "command", "command_id", "document_id", "mode", "preview_token", "provenance",
      "schema_version"};
  for (const auto& [key, value] : envelope.as_object())
    if (std::find(kEnvelopeMembers.begin(), kEnvelopeMembers.end(), key) == kEnvelopeMembers.end())
      return reject("schema_invalid", "additional property /" + key);
  for (std::string_view required :
       {"schema_version", "command_id", "document_id", "base_revision", "mode", "provenance", "command"})
    if (!envelope.as_object().contains(required)) return reject("schema_invalid", fmt::format("missing {}", required));
  if (auto checked = handle.schema->validate_def("schema_version", *envelope.get("schema_version")); !checked)
    return reject("schema_invalid", checked.error().message + " at /schema_version");
  static constexpr std::array<std::string_view, 5> kQueryMembers = {"args", "kind", "revision", "schema_version",
                                                                    "type"};
  for (const auto& [key, value] : command.as_object())
    if (std::find(kQueryMembers.begin(), kQueryMembers.end(), key) == kQueryMembers.end())
      return reject("schema_invalid", fmt::format("query has no member `{}`", key));
  if (command_id.empty()) return reject("schema_invalid", "missing command_id");
  if (auto stored = document->receipts.find(command_id); stored != document->receipts.end()) {
    if (stored->second.canonical_text() == schema::canonical_json(envelope))
      return answer(stored->second.result.to_value());
    return reject("command_id_collision", "command id reused with a different payload");
  }
  const json::Value* mode_value = envelope.get("mode");
  const std::string mode = mode_value->is_string() ? mode_value->as_string() : std::string();
  if (mode != "preview" && document->preview_set.contains(command_id))
    return reject("command_id_collision", "preview command id reused with a different mode");
  if (auto retry = history::expired_retry(*document, command_id, digest); !retry)
    return reject(retry.error().code, retry.error().message);
  const json::Value* document_id = envelope.get("document_id");
  const std::string given_id = document_id->is_string() ? document_id->as_string() : json::to_compact(*document_id);
  if (given_id != document->document_id)
    return reject("missing_target", fmt::format("document {} does not match {}", given_id, document->document_id));
  if (base != current)
    return reject("revision_conflict",
                  fmt::format("base revision {} does not match current revision {}", base, current), "conflict");
  if (mode != "preview" && mode != "apply") return reject("schema_invalid", "invalid mode");

  json::Value result = command::result_ok(command_id, "no_op", base, base, {});
  json::Object query = command.as_object();
  query.erase("type");
  result.as_object().insert_or_assign("answer",
                                      route_query(*document, json::Value(std::move(query)), *handle.schema));
  return answer(std::move(result));
}

}  // namespace abi
