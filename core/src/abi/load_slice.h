#pragma once
// Score slices into a handle, and document adoption: how a loaded or read
// document becomes a handle's current one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "abi/handle.h"

namespace abi {

// With the document lock held (`current` is the place it guards): the new
// document replaces the old, the chord cache is cleared, the scenes are
// forgotten with a fresh generation, and a given path becomes the binding.
void adopt_document(QmZudadavaHandle& handle, std::shared_ptr<model::Document>& current,
                    std::shared_ptr<model::Document> next, std::optional<std::string> store_path);

Answer load_slice(QmZudadavaHandle& handle, std::string_view bytes);

}  // namespace abi
