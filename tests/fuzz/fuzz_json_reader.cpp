// Fuzz target: the JSON reader, the value writers and the record readers must
// take any bytes without crashing, hanging or reading out of bounds, and a
// text that reads must read again the same after writing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/reader.h"
#include "json/writer.h"
#include "pitch/pitch_json.h"
#include "records/api.h"
#include "schema/canonical.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto v = json::parse(text);
  if (v) {
    std::string compact = json::to_compact(*v);
    auto again = json::parse(compact);
    if (!again || !(*again == *v)) std::abort();
    (void)json::to_pretty(*v);
    (void)schema::canonical_sha256(*v);
    (void)schema::find_bad_denominator(*v, "");
  } else {
    (void)v.error().to_string();
  }
  records::IgnoredKeySet ignored;
  (void)records::from_json_tracked<pitch::Pitch>(text, ignored);
  (void)records::from_json<std::vector<rational::Rational>>(text);
  return 0;
}
