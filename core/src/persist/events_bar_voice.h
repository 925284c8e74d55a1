#pragma once
// Bars and voices of a document by identity, as positions in its measures and
// voices: the events stage keys its per-bar-and-voice bookkeeping by them.

#include <cstdint>
#include <optional>
#include <string_view>

#include <absl/container/flat_hash_map.h>
#include <absl/strings/string_view.h>

#include "model/document.h"
#include "persist/events_checked.h"

namespace persist {

class BarVoiceIndex {
 public:
  // The first of equal identities wins; the views point into `doc`.
  explicit BarVoiceIndex(const model::Document& doc);

  std::optional<std::uint32_t> bar(std::string_view id) const { return find(bars_, id); }
  std::optional<std::uint32_t> voice(std::string_view id) const { return find(voices_, id); }

  // Both of the event's, or nothing when either is missing.
  std::optional<BarVoiceKey> key_of(const model::Event& e) const {
    const auto b = bar(e.measure_id);
    const auto v = voice(e.voice_id);
    if (!b || !v) return std::nullopt;
    return key(*b, *v);
  }

  static BarVoiceKey key(std::uint32_t bar, std::uint32_t voice) {
    return (static_cast<BarVoiceKey>(bar) << 32) | voice;
  }
  static std::uint32_t bar_of(BarVoiceKey k) { return static_cast<std::uint32_t>(k >> 32); }
  static std::uint32_t voice_of(BarVoiceKey k) { return static_cast<std::uint32_t>(k); }

 private:
  using Positions = absl::flat_hash_map<absl::string_view, std::uint32_t>;
  static std::optional<std::uint32_t> find(const Positions& m, std::string_view id) {
    const auto it = m.find(absl::string_view(id.data(), id.size()));
    if (it == m.end()) return std::nullopt;
    return it->second;
  }

  Positions bars_;
  Positions voices_;
};

}  // namespace persist
