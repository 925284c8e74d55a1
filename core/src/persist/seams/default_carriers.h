#pragma once
// The sound subsystem's repair of a document's default sound carriers,
// called on every stored document that is decoded.

#include "model/document.h"

namespace sound_map {

// Updates the carriers of the assignments and the default carriers of the
// time-scoped entries in place; never fails.
void migrate_default_carriers(model::Document& document);

}  // namespace sound_map
