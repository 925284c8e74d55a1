#pragma once
// The core's hasher under its model names, for code that knows it from here.

#include "base/fx_hasher.h"

namespace model {

using base::fx_hash;
using base::FxHash;
using base::FxHasher;
using base::FxHashMap;
using base::FxHashSet;
using base::FxKeyEqual;
using base::hash_append;

}  // namespace model
