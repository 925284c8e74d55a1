// Stand-in until the linked-passage subsystem fills it: every document passes.
#include "persist/seams/linked_passages.h"

namespace linked_passages {

persist::Check validate(const model::Document&) { return {}; }

}  // namespace linked_passages
