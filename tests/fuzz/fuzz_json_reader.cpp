// Fuzz target: the JSON reader, the value writers and the record readers must
// take any bytes without crashing, hanging or reading out of bounds; the two
// parsers (the value-tree builder and the buffered copy the variant readers
// use) must agree on every text, result and error alike; and every registered
// record type must read the text the same way in every reading mode.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/writer.h"
#include "model/probe_registry.h"
#include "records/content.h"
#include "records/probe.h"
#include "schema/canonical.h"

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%.*s: %.*s\ninput: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data(), static_cast<int>(text.size()), text.data());
  std::abort();
}

std::string show(const json::Result<json::Value>& r) {
  if (r) return json::to_compact(*r);
  return "error " + std::to_string(static_cast<int>(r.error().kind)) + ": " + r.error().to_string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto v = json::parse(text);
  if (v) {
    std::string compact = json::to_compact(*v);
    auto again = json::parse(compact);
    if (!again || !(*again == *v)) fail("compact text reads back differently", compact, text);
    (void)json::to_pretty(*v);
    (void)schema::canonical_sha256(*v);
    (void)schema::find_bad_denominator(*v, "");
  }

  // The buffered path, turned into a value (the last of a repeated key wins
  // as in the tree), must give what the tree builder gives.
  json::Reader r(text);
  json::Result<json::Value> buffered = [&]() -> json::Result<json::Value> {
    auto c = records::read_content(r);
    if (!c) return std::unexpected(c.error());
    if (auto e = r.end(); !e) return std::unexpected(e.error());
    return records::value_of(*c);
  }();
  if (show(v) != show(buffered)) fail("value tree and buffered value differ", show(v) + " | " + show(buffered), text);

  for (const auto& entry : model::all_probes()) {
    std::string d = entry.disagreement(text);
    if (!d.empty()) fail(entry.name, d, text);
  }
  return 0;
}
