#pragma once
// What the document-level dispatcher has read from an envelope and hands to
// the road a command takes. Values are taken leniently: absent or mistyped
// texts are empty, an absent or negative base revision is 0.

#include <cstdint>
#include <string>

namespace command {

// The export road's cache of delivery results; only passed through here.
struct DeliveryCache;

struct EnvelopeFacts {
  std::string command_id;
  std::string document_id;
  std::uint64_t base_revision = 0;
  std::string mode;  // "apply" or "preview"
  std::string type;  // the command's type
};

}  // namespace command
