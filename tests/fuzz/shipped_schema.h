#pragma once
// The contract schema the product ships, read once; a fuzz run without it
// cannot mean anything, so it stops there.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "paths/paths.h"
#include "schema/contract.h"

namespace fuzz_support {

inline const schema::ContractSchema& shipped() {
  static const schema::ContractSchema s = [] {
    auto v = paths::load_json(std::string(QM_SOURCE_DIR) + "/product/zudadava-contract.schema.json");
    if (!v) {
      std::fprintf(stderr, "%s\n", v.error().message.c_str());
      std::abort();
    }
    return schema::ContractSchema(std::move(*v));
  }();
  return s;
}

}  // namespace fuzz_support
