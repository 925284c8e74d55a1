#pragma once
// The document a held preview keeps: a copy of its own, without the previews
// the working copy holds, so that a held candidate never carries others.

#include "model/document.h"

namespace command {

model::Document held_candidate(const model::Document& document);
// The same from a working copy that is no longer needed: nothing is copied.
model::Document held_candidate(model::Document&& document);

}  // namespace command
