#include "command/held_candidate.h"

#include <utility>

namespace command {

model::Document held_candidate(const model::Document& document) {
  model::Document copy = document;
  copy.previews.clear();
  return copy;
}

model::Document held_candidate(model::Document&& document) {
  model::Document out = std::move(document);
  out.previews.clear();
  return out;
}

}  // namespace command
