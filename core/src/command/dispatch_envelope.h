#pragma once
// The document-level dispatcher: checks an envelope and its command, answers
// retries from stored receipts, checks identity, base revision and mode, and
// routes the command to its document-level handler or the generic road.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "command/dispatch_context.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

// Fills `result` with exactly one command result; every refusal is a result.
void dispatch_envelope(json::Value& result, model::Document& document, const json::Value& envelope,
                       const schema::ContractSchema& schema, std::string_view command_digest,
                       const std::optional<std::string>& store_path, DeliveryCache* delivery_cache);

// What a document-level handler is given.
struct RouteCall {
  json::Value& result;
  model::Document& document;
  const json::Value& envelope;
  const json::Value& command;
  const EnvelopeFacts& facts;
  const schema::ContractSchema& schema;
  std::string_view command_digest;
  const std::optional<std::string>& store_path;
  DeliveryCache* delivery_cache;
};
using DocumentHandler = std::function<void(RouteCall&)>;

// Handlers of the routing table's rows whose Parts live elsewhere register
// here; a row without a handler answers "unsupported_command",
// "unknown command {type}". Registering a type the table does not route
// answers false. Passing an empty handler unregisters; a type whose handler
// the dispatcher's own module provides ("undo", "redo") gets that one back.
bool register_document_handler(std::string_view type, DocumentHandler handler);

}  // namespace command
