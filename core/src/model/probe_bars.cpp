#include "model/probe_registry.h"

#include "model/bars_json.h"
#include "records/probe.h"

// The family's readers and writers, instantiated once (records/instantiate.h).
QM_RECORD_INSTANTIATE(model::Measure);
QM_RECORD_INSTANTIATE(model::MeasureGrid);
QM_RECORD_INSTANTIATE(model::TimingTrack);
QM_RECORD_INSTANTIATE(model::Movement);
QM_RECORD_INSTANTIATE(model::TimeSig);
QM_RECORD_INSTANTIATE(model::KeySig);
QM_RECORD_INSTANTIATE(model::ClefEvent);
QM_RECORD_INSTANTIATE(model::BarlineMark);
QM_RECORD_INSTANTIATE(model::MidMeasureBarline);
QM_RECORD_INSTANTIATE(model::RepeatMark);
QM_RECORD_INSTANTIATE(model::BarlineFermata);
QM_RECORD_INSTANTIATE(model::FermataShape);
QM_RECORD_INSTANTIATE(model::MeasureRepeat);
QM_RECORD_INSTANTIATE(model::bar_number_scheme::EveryN);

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
