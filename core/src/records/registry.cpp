#include "records/registry.h"

#include <array>

#include "model/bars_json.h"
#include "model/events_json.h"
#include "model/staves_json.h"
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
    // bar structure
    {"Measure", &probe<model::Measure>},
    {"MeasureGrid", &probe<model::MeasureGrid>},
    {"TimingTrack", &probe<model::TimingTrack>},
    {"Movement", &probe<model::Movement>},
    {"TimeSig", &probe<model::TimeSig>},
    {"TimeSymbol", &probe<model::TimeSymbol>},
    {"KeySig", &probe<model::KeySig>},
    {"ClefEvent", &probe<model::ClefEvent>},
    {"BarlineMark", &probe<model::BarlineMark>},
    {"BarStyle", &probe<model::BarStyle>},
    {"MidMeasureBarline", &probe<model::MidMeasureBarline>},
    {"RepeatMark", &probe<model::RepeatMark>},
    {"BarlineFermata", &probe<model::BarlineFermata>},
    {"FermataShape", &probe<model::FermataShape>},
    {"MeasureRepeat", &probe<model::MeasureRepeat>},
    {"BarNumberScheme", &probe<model::BarNumberScheme>},
    // events and their relations
    {"Event", &probe<model::Event>},
    {"Provenance", &probe<model::Provenance>},
    {"Tuplet", &probe<model::Tuplet>},
    {"TupletRelation", &probe<model::TupletRelation>},
    {"TupletBracket", &probe<model::TupletBracket>},
    {"Tie", &probe<model::Tie>},
    {"Slur", &probe<model::Slur>},
    {"TiePitchMode", &probe<model::TiePitchMode>},
    {"TieMode", &probe<model::TieMode>},
    {"SustainTie", &probe<model::SustainTie>},
    {"SustainTieKind", &probe<model::SustainTieKind>},
    {"Span", &probe<model::Span>},
    {"Anchor", &probe<model::Anchor>},
    {"BeamGroup", &probe<model::BeamGroup>},
    {"AuthoredException", &probe<model::AuthoredException>},
    {"ChordMemberStyle", &probe<model::ChordMemberStyle>},
    // staves
    {"Staff", &probe<model::Staff>},
    {"Voice", &probe<model::Voice>},
    {"StaffRange", &probe<model::StaffRange>},
    {"StaffTypeEvent", &probe<model::StaffTypeEvent>},
    {"StaffTuningLine", &probe<model::StaffTuningLine>},
    {"LinkedTab", &probe<model::LinkedTab>},
    {"TabPosition", &probe<model::TabPosition>},
    {"CrossStaffNote", &probe<model::CrossStaffNote>},
    {"DivisiRegion", &probe<model::DivisiRegion>},
    {"OssiaStaff", &probe<model::OssiaStaff>},
    {"OssiaNote", &probe<model::OssiaNote>},
    {"SlashRegion", &probe<model::SlashRegion>},
    {"SlashZudadavaKind", &probe<model::SlashZudadavaKind>},
});

}  // namespace

const ProbeEntry* find_probe(std::string_view name) {
  for (const auto& e : kEntries)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace records
