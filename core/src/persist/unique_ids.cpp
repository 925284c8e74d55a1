#include "persist/unique_ids.h"

#include <fmt/format.h>

#include "json/error.h"

namespace persist {

std::string duplicate_identity_message(std::string_view kind, std::string_view id) {
  return fmt::format("empty or duplicate {} identity {}", kind, json::quoted(id));
}

}  // namespace persist
