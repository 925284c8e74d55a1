#pragma once
// The check of the document's history metadata before a commit.

#include <expected>
#include <string>

#include "model/document.h"
#include "schema/contract.h"

namespace history {

// A refusal of the metadata: a snake_case code and a message.
struct MetadataFault {
  std::string code;
  std::string message;
};

std::expected<void, MetadataFault> validate_sql_metadata(const model::Document& doc,
                                                         const schema::ContractSchema& schema);

}  // namespace history
