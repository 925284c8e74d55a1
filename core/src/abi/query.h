#pragma once
// Queries through the interface: the envelope's own checks, then the query
// router on a shared snapshot of the document, without holding any lock.

#include "abi/handle.h"
#include "json/value.h"

namespace abi {

Answer query_route(QmZudadavaHandle& handle, const json::Value& envelope);

// The query router's value for a query object (the command without its
// type). No kind has an answerer yet: a query the contract admits is refused
// as an unknown kind.
json::Value route_query(const model::Document& document, const json::Value& query,
                        const schema::ContractSchema& schema);

}  // namespace abi
