// Placeholder until the tie rules land: every document passes.
#include "persist/ties.h"

namespace persist {

Check validate_ties(const model::Document&) { return {}; }
Check validate_ties_uncached(const model::Document&) { return {}; }
std::expected<bool, std::string> check_tie(const model::Document&, std::string_view, const model::Event&,
                                           const model::Event&, const VoicePartMap*) {
  return true;
}
bool same_tie_end_displays(const model::Document&, const std::vector<TieEndDisplays>&) { return true; }
std::uint64_t ties_delta_hits() { return 0; }

}  // namespace persist
