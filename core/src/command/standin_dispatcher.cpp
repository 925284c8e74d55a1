// TEMPORARY STAND-INS, deleted at merge: the road helpers' displayed
// alterations and projection wrapper check, the generic road and the command
// body router. Each does only what the dispatcher's callers rely on.

#include "command/standin_dispatcher.h"

#include <map>
#include <string>

#include "command/generic_road.h"
#include "command/receipts.h"
#include "command/result.h"
#include "command/router.h"
#include "command/set_pitch.h"
#include "command/command_body.h"
#include "schema/canonical.h"

namespace command {

std::vector<DisplayedAlter> displayed_alters(const model::Document& document) {
  std::vector<DisplayedAlter> out;
  out.reserve(document.accidental_displays.size());
  for (const auto& record : document.accidental_displays) {
    std::optional<rational::Rational> alter;
    if (const model::Event* event = document.event(record.event_id);
        event != nullptr && record.pitch_index < event->pitches.size())
      alter = event->pitches[record.pitch_index].alter;
    out.emplace_back(record, alter);
  }
  return out;
}

std::optional<std::string> validate_projection_wrapper_shape(const json::Value&) { return std::nullopt; }

namespace {
std::map<std::string, StandinBody, std::less<>>& standin_bodies() {
  static std::map<std::string, StandinBody, std::less<>> bodies;
  return bodies;
}
}  // namespace

void standin_register_body(std::string_view type, StandinBody body) {
  if (body) standin_bodies().insert_or_assign(std::string(type), std::move(body));
  else standin_bodies().erase(std::string(type));
}

// Stand-in router: "set_pitch" and the bodies tests registered.
Outcome apply_command_body(model::Document& document, const json::Value& command, std::string_view,
                           DeliveryCache*) {
  const json::Value* type = command.get("type");
  const std::string name = type && type->is_string() ? type->as_string() : std::string();
  if (auto it = standin_bodies().find(name); it != standin_bodies().end()) return it->second(document, command);
  if (name == "set_pitch") return set_pitch(document, command);
  return fail("unsupported_command", "unknown command " + name);
}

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
