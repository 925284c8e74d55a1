#include "persist/validate.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "persist/measure_orders.h"
#include "persist/relation_anchors.h"
#include "persist/seams/history.h"
#include "persist/unique_ids.h"
#include "promises/promise.h"

namespace persist {

ValidationIssue ValidationIssue::error(std::string code, std::string object_id, std::string message) {
  return ValidationIssue{std::move(code), std::move(object_id), std::move(message), "error"};
}

json::Value ValidationIssue::to_json(const ValidationIssue& issue) {
  json::Array ids;
  if (!issue.object_id.empty()) ids.push_back(json::Value(issue.object_id));
  json::Object out;
  out.insert_or_assign("code", issue.code);
  out.insert_or_assign("message", issue.message);
  out.insert_or_assign("object_ids", std::move(ids));
  return out;
}

namespace {

std::string text_member(const json::Value& v, std::string_view key, std::size_t index) {
  const json::Value* m = v.is_array() ? (index < v.as_array().size() ? &v.as_array()[index] : nullptr) : v.get(key);
  return m && m->is_string() ? m->as_string() : std::string();
}

std::optional<std::uint64_t> unsigned_member(const json::Value& v, std::string_view key, std::size_t index) {
  const json::Value* m = v.is_array() ? (index < v.as_array().size() ? &v.as_array()[index] : nullptr) : v.get(key);
  if (!m || m->kind() != json::Kind::Unsigned) return std::nullopt;
  return m->as_unsigned();
}

Check durable_revisions(const model::Document& doc) {
  for (const json::Value& episode : doc.editorial_episodes) {
    const std::optional<std::uint64_t> applied = unsigned_member(episode, "applied_revision", 6);
    if (applied && *applied > doc.revision)
      return std::unexpected(
          fmt::format("editorial episode {} names a future durable revision", text_member(episode, "id", 0)));
  }
  return {};
}

Check promises_over_deleted_material(const model::Document& doc) {
  std::optional<promises::DocumentMaterial> material;  // built once, for the first live promise
  for (const json::Value& value : doc.promises) {
    const promises::Promise promise = promises::Promise::read(value);
    if (promise.released) continue;
    if (!material) material = promises::DocumentMaterial::of(doc);
    const std::vector<std::string> missing = promises::Promise::deleted_material(promise, *material);
    if (!missing.empty())
      return std::unexpected(
          fmt::format("promise {} protects material that does not resolve: {}", promise.id, fmt::join(missing, ", ")));
  }
  return {};
}

}  // namespace

Check validate_document(const model::Document& doc) {
  auto schema = schema::ContractSchema::load();
  if (!schema) return std::unexpected(std::move(schema.error()));
  return validate_document_with(doc, *schema, false);
}

Check validate_document_with(const model::Document& doc, const schema::ContractSchema& schema, bool already_clean) {
  if (!already_clean)
    if (Check structural = validate_candidate_cached(doc, schema); !structural) return structural;
  if (auto history = history::validate_sql_metadata(doc, schema); !history)
    return std::unexpected(fmt::format("{}: {}", history.error().code, history.error().message));
  if (Check durable = durable_revisions(doc); !durable) return durable;
  return promises_over_deleted_material(doc);
}

std::expected<bool, std::string> validate_candidate_delta(const model::Document& base, const model::Document& candidate,
                                                          const schema::ContractSchema& schema) {
  Check judged = validate_candidate_cached(candidate, schema);
  if (judged) return true;
  Check before = validate_candidate_cached(base, schema);
  if (!before && before.error() == judged.error()) return false;
  return std::unexpected(std::move(judged.error()));
}

namespace {

template <class Table, class IdOf>
void duplicate_identities(std::string_view kind, const Table& table, IdOf id_of, std::vector<ValidationIssue>& out) {
  IdSet seen;
  seen.reserve(table.size());
  for (const auto& row : table) {
    const std::string& id = id_of(row);
    if (id.empty() || !seen.insert(id).second)
      out.push_back(ValidationIssue::error("duplicate_id", id, duplicate_identity_message(kind, id)));
  }
}

template <class Relation>
void dangling_relations(const std::vector<Relation>& table, const IdSet& events, std::vector<ValidationIssue>& out) {
  for (const Relation& r : table)
    if (!relation_anchors_hold(r.from_event, r.to_event, events))
      out.push_back(ValidationIssue::error("dangling_relation", r.id, relation_anchor_message(r.id)));
}

}  // namespace

std::vector<ValidationIssue> validate_candidate_all(const model::Document& doc, const schema::ContractSchema& schema) {
  std::vector<ValidationIssue> issues;
  auto by_id = [](const auto& row) -> const std::string& { return row.id; };
  duplicate_identities("bar", doc.measures, by_id, issues);
  duplicate_identities("voice", doc.voices, by_id, issues);
  duplicate_identities("staff", doc.staffs, by_id, issues);
  duplicate_identities("player", doc.assignments, by_id, issues);
  duplicate_identities(
      "event", *doc.events, [](const model::SharedEvent& e) -> const std::string& { return e->id; }, issues);
  std::vector<promises::Promise> promise_list;
  promise_list.reserve(doc.promises.size());
  for (const json::Value& p : doc.promises) promise_list.push_back(promises::Promise::read(p));
  duplicate_identities("promise", promise_list, by_id, issues);
  duplicate_identities("tie", doc.ties, by_id, issues);
  duplicate_identities("slur", doc.slurs, by_id, issues);
  duplicate_identities("glissando", doc.glissandos, by_id, issues);

  for (const model::Measure* bar : duplicate_measure_orders(doc, false))
    issues.push_back(ValidationIssue::error("duplicate_measure_order", bar->id, duplicate_measure_order_message(*bar)));

  IdSet events;
  events.reserve(doc.events->size());
  for (const model::SharedEvent& e : *doc.events) events.insert(e->id);
  dangling_relations(doc.ties, events, issues);
  dangling_relations(doc.slurs, events, issues);
  dangling_relations(doc.glissandos, events, issues);

  if (issues.empty()) {
    if (Check structural = validate_candidate_cached(doc, schema); !structural)
      issues.push_back(ValidationIssue::error("invalid_relation", "", std::move(structural.error())));
  }
  if (issues.size() >= 2)
    std::ranges::stable_sort(issues, [](const ValidationIssue& a, const ValidationIssue& b) {
      const bool a_late = a.severity != "error", b_late = b.severity != "error";
      if (a_late != b_late) return b_late;
      if (a.code != b.code) return a.code < b.code;
      return a.object_id < b.object_id;
    });
  return issues;
}

}  // namespace persist
