#pragma once
// Stand-ins for the dispatch road, which is not part of the core yet; the
// road's own files replace these when it lands.

#include <cstdint>
#include <string_view>

#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

// {schema_version "1.0.0", command_id, document_id, base_revision, mode,
//  provenance: the user's provenance, command}
json::Value envelope(std::string_view command_id, std::string_view document_id, std::uint64_t base_revision,
                     std::string_view mode, json::Value command);

// Stand-in: answers "no_op" with no affected ids and leaves the document as it
// is, the answer of a command that changes nothing.
json::Value dispatch_json(model::Document& live, const json::Value& envelope, const schema::ContractSchema& schema);

}  // namespace command
