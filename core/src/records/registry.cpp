#include "records/registry.h"

#include <array>

#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/api.h"

namespace records {

namespace {

template <class T>
std::expected<std::string, std::string> probe(std::string_view text, bool track_paths) {
  IgnoredKeySet ignored;
  auto v = track_paths ? from_json_tracked<T>(text, ignored) : from_json<T>(text);
  if (!v) return std::unexpected(v.error().to_string());
  std::string out = to_json(*v);
  for (const auto& p : ignored) {
    out += "\nignored ";
    out += p;
  }
  return out;
}

constexpr auto kEntries = std::to_array<ProbeEntry>({
    {"Rational", &probe<rational::Rational>},
    {"Pitch", &probe<pitch::Pitch>},
    {"Interval", &probe<pitch::Interval>},
});

}  // namespace

const ProbeEntry* find_probe(std::string_view name) {
  for (const auto& e : kEntries)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace records
