#include "abi/events.h"

#include <algorithm>

#include "json/writer.h"

namespace abi {

void push_event(QmZudadavaHandle& handle, std::string_view kind, std::uint64_t revision, std::vector<std::string> ids,
                std::optional<std::string> task_id) {
  auto events = handle.events.take();
  fault_point("push_event");
  const std::uint64_t sequence = handle.event_sequence.load() + 1;
  events->push_back(Notice{std::move(ids), std::move(task_id), std::string(kind), sequence, revision});
  handle.event_sequence.store(sequence);
}

void push_dispatch_notices(QmZudadavaHandle& handle, const json::Value& command, const json::Value& result,
                           const std::vector<std::string>& changed_tasks) {
  std::uint64_t revision = 0;
  if (const json::Value* r = result.get("current_revision"); r != nullptr && r->kind() == json::Kind::Unsigned)
    revision = r->as_unsigned();
  std::vector<std::string> affected;
  if (const json::Value* ids = result.get("affected_ids"); ids != nullptr && ids->is_array())
    for (const json::Value& id : ids->as_array())
      if (id.is_string()) affected.push_back(id.as_string());
  const bool tasks_only =
      !changed_tasks.empty() && std::all_of(affected.begin(), affected.end(), [&](const std::string& id) {
        return std::find(changed_tasks.begin(), changed_tasks.end(), id) != changed_tasks.end();
      });
  const json::Value* status = result.get("status");
  if (status != nullptr && status->is_string() && status->as_string() == "applied" && !tasks_only) {
    const json::Value* type = command.get("type");
    const bool save = type != nullptr && type->is_string() &&
                      (type->as_string() == "save_document" || type->as_string() == "verify_published_save");
    push_event(handle, save ? "save_finished" : "document_changed", revision, std::move(affected), std::nullopt);
  }
  for (const std::string& task : changed_tasks) push_event(handle, "task_changed", revision, {task}, task);
}

std::string drain_events(QmZudadavaHandle& handle, std::uint64_t since) {
  std::string out = R"({"events":[)";
  auto events = handle.events.take();
  fault_point("drain_events");
  // Sequence numbers ascend with the queue: skip straight to the first
  // event after `since`.
  auto first = std::upper_bound(events->begin(), events->end(), since,
                                [](std::uint64_t s, const Notice& n) { return s < n.sequence; });
  bool comma = false;
  for (auto it = first; it != events->end(); ++it) {
    if (comma) out += ',';
    comma = true;
    out += R"({"ids":[)";
    for (std::size_t k = 0; k < it->ids.size(); ++k) {
      if (k != 0) out += ',';
      json::write_string(out, it->ids[k]);
    }
    out += R"(],"kind":)";
    json::write_string(out, it->kind);
    out += R"(,"revision":)";
    json::write_u64(out, it->revision);
    out += R"(,"schema_version":"1.0.0","sequence":)";
    json::write_u64(out, it->sequence);
    out += R"(,"task_id":)";
    if (it->task_id) json::write_string(out, *it->task_id);
    else out += "null";
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace abi
