// Placeholder until the kit-piece rule lands.
#include "persist/ties.h"

namespace persist {

bool kit_pieces_differ(const model::Document&, const model::Event&, std::string_view) { return false; }

}  // namespace persist
