// Fuzz target: any bytes, read as a command envelope, go through the dispatch
// road on a small score without crashing, and an envelope the road refuses
// leaves the live document exactly as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command/dispatch_road.h"
#include "json/reader.h"
#include "model/document.h"
#include "paths/paths.h"
#include "schema/contract.h"
#include "shipped_schema.h"

namespace {

using fuzz_support::shipped;

// One staff, one voice, one bar of four quarter notes e0..e3, at revision 2.
const model::Document& score() {
  static const model::Document d = [] {
    model::Document doc = model::Document::make("doc-f");
    doc.revision = 2;
    model::Assignment a;
    a.id = "a1";
    a.instrument.definition_id = "instrument_piano";
    doc.assignments.push_back(a);
    doc.staffs.push_back(model::Staff{"s1", "a1", "treble"});
    doc.voices.push_back(model::Voice{"v1", "s1"});
    model::Measure m;
    m.id = "m1";
    m.order = 1;
    m.duration = rational::Rational{1, 1};
    doc.measures.push_back(m);
    for (int beat = 0; beat < 4; ++beat) {
      model::Event e;
      e.id = "e" + std::to_string(beat);
      e.measure_id = "m1";
      e.voice_id = "v1";
      e.offset = rational::Rational{beat, 4};
      e.duration = rational::Rational{1, 4};
      e.kind = "note";
      e.pitches = {pitch::Pitch{std::string(1, static_cast<char>('C' + beat)), 5, {}}};
      model::push(doc.events, std::move(e));
    }
    return doc;
  }();
  return d;
}

bool kept(std::string_view status) {
  return status == "applied" || status == "no_op" || status == "preview" || status == "needs_choice";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto envelope = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!envelope) return 0;
  model::Document live = score();
  const json::Value result = command::dispatch_json(live, *envelope, shipped());
  const json::Value* status = result.get("status");
  if (status == nullptr || !status->is_string()) std::abort();
  if (!kept(status->as_string()) && !(live == score())) {
    std::fprintf(stderr, "refused envelope changed the live document\n");
    std::abort();
  }
  return 0;
}
