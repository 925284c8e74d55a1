#include "model/probe_registry.h"

#include "model/bars_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_bars() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::Measure>("Measure"),
      records::probe_entry<model::MeasureGrid>("MeasureGrid"),
      records::probe_entry<model::TimingTrack>("TimingTrack"),
      records::probe_entry<model::Movement>("Movement"),
      records::probe_entry<model::TimeSig>("TimeSig"),
      records::probe_entry<model::TimeSymbol>("TimeSymbol"),
      records::probe_entry<model::KeySig>("KeySig"),
      records::probe_entry<model::ClefEvent>("ClefEvent"),
      records::probe_entry<model::BarlineMark>("BarlineMark"),
      records::probe_entry<model::BarStyle>("BarStyle"),
      records::probe_entry<model::MidMeasureBarline>("MidMeasureBarline"),
      records::probe_entry<model::RepeatMark>("RepeatMark"),
      records::probe_entry<model::BarlineFermata>("BarlineFermata"),
      records::probe_entry<model::FermataShape>("FermataShape"),
      records::probe_entry<model::MeasureRepeat>("MeasureRepeat"),
      records::probe_entry<model::BarNumberScheme>("BarNumberScheme"),
  };
  return entries;
}

}  // namespace model
