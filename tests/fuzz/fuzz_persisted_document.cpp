// Fuzz target: decoding a stored document must take any bytes without
// crashing, hanging or reading out of bounds; and whatever it accepts must
// come back unchanged from its own wrapper text and from the bare text inside
// it (the repairs on reading leave nothing to repair a second time).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persist/persisted_document.h"

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%.*s: %.*s\ninput: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data(), static_cast<int>(text.size()), text.data());
  std::abort();
}

std::string reencoded(std::string_view text, std::string_view what, std::string_view input) {
  auto d = persist::decode_persisted_document(text, "fuzz");
  if (!d) fail(what, d.error(), input);
  auto t = persist::serialize_persisted_document(*d);
  if (!t) fail(what, t.error(), input);
  return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto d = persist::decode_persisted_document(text, "fuzz");
  if (!d) {
    if (d.error().empty()) fail("empty message", "", text);
    return 0;
  }
  auto written = persist::serialize_persisted_document(*d);
  if (!written) fail("serialize", written.error(), text);
  if (!written->starts_with(persist::kStoredDocumentPrefix) || !written->ends_with('}'))
    fail("wrapper shape", *written, text);
  if (reencoded(*written, "wrapper read back", text) != *written) fail("wrapper read back differs", *written, text);
  const std::string_view bare =
      std::string_view(*written).substr(persist::kStoredDocumentPrefix.size(),
                                        written->size() - persist::kStoredDocumentPrefix.size() - 1);
  if (reencoded(bare, "bare read back", text) != *written) fail("bare read back differs", *written, text);
  return 0;
}
