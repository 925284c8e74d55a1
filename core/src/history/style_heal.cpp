#include "history/style_heal.h"

namespace style_store {

void heal_font_digest(model::StyleRecord& record) { (void)record; }

}  // namespace style_store
