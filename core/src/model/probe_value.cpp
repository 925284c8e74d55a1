#include "model/probe_registry.h"

#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_value() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<rational::Rational>("Rational"),
      records::probe_entry<pitch::Pitch>("Pitch"),
      records::probe_entry<pitch::Interval>("Interval"),
  };
  return entries;
}

}  // namespace model
