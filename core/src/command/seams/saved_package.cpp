#include "command/seams/saved_package.h"

namespace persist {

// Stand-in: no package loads.
std::optional<model::Document> load_package(std::string_view) { return std::nullopt; }

}  // namespace persist
