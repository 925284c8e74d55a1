#include "persist/events_bar_voice.h"

namespace persist {

BarVoiceIndex::BarVoiceIndex(const model::Document& doc) {
  bars_.reserve(doc.measures.size());
  for (std::uint32_t i = 0; i < doc.measures.size(); ++i)
    bars_.try_emplace(absl::string_view(doc.measures[i].id.data(), doc.measures[i].id.size()), i);
  voices_.reserve(doc.voices.size());
  for (std::uint32_t i = 0; i < doc.voices.size(); ++i)
    voices_.try_emplace(absl::string_view(doc.voices[i].id.data(), doc.voices[i].id.size()), i);
}

}  // namespace persist
