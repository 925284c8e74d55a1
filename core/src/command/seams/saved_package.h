#pragma once
// Stand-in for reading a saved score package back, which the retry of a save
// needs; packages are not readable yet, so no path loads.

#include <optional>
#include <string_view>

#include "model/document.h"

namespace persist {

std::optional<model::Document> load_package(std::string_view path);

}  // namespace persist
