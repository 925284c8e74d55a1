// Contract validation speed, side by side with valijson on the same schema
// and inputs: 10,000 typical command envelopes, and the score slice of a
// synthetic 200,000-event score, validated whole and again after one edit.
//
// Goals (printed as counters and in the label):
//   envelopes: ours at least 5x faster than valijson;
//   score slice: validation after one change at least 20x faster than full.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validator.hpp>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "paths/paths.h"
#include "schema/contract.h"
#include "schema/events_incremental.h"
#include "schema/incremental.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

json::Value parse(const std::string& text) {
  auto v = json::parse(text);
  if (!v) throw std::runtime_error(v.error().to_string());
  return std::move(*v);
}

const json::Value& schema_json() {
  static const json::Value v = [] {
    auto s = paths::load_json(std::string(QM_SOURCE_DIR) + "/product/zudadava-contract.schema.json");
    if (!s) throw std::runtime_error(s.error().message);
    return std::move(*s);
  }();
  return v;
}

// valijson reads integer keywords as signed 64-bit values, so an unsigned
// bound above that range (the u64 revision maximum) would turn negative; it
// gets the nearest double instead, which means the same to valijson.
void widen_unsigned_bounds(nlohmann::json& j) {
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    j = static_cast<double>(j.get<std::uint64_t>());
    return;
  }
  if (j.is_structured())
    for (auto& child : j) widen_unsigned_bounds(child);
}

// valijson gets the same document, entered at one definition.
struct Valijson {
  nlohmann::json doc;
  valijson::Schema schema;
  explicit Valijson(const std::string& def) {
    doc = nlohmann::json::parse(json::to_compact(schema_json()));
    doc.erase("$id");
    doc.erase("$schema");
    doc["$ref"] = "#/$defs/" + def;
    widen_unsigned_bounds(doc);
    valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
    valijson::adapters::NlohmannJsonAdapter adapter(doc);
    parser.populateSchema(adapter, schema);
  }
  bool validate(const nlohmann::json& v) const {
    valijson::Validator validator;
    valijson::adapters::NlohmannJsonAdapter target(v);
    return validator.validate(schema, target, nullptr);
  }
};

nlohmann::json to_nlohmann(const json::Value& v) { return nlohmann::json::parse(json::to_compact(v)); }

// ---------------------------------------------------------------------------
// Envelopes

const std::string kDigest(64, 'a');

std::vector<json::Value> make_envelopes(std::size_t n) {
  const char* commands[] = {
      R"({"type":"set_pitch","pitch_id":"e%_p0","pitch":{"step":"D","octave":4,"alter":{"n":1,"d":1}}})",
      R"({"type":"set_duration","event_id":"e%","duration":{"n":3,"d":8},"policy":"replace_rests"})",
      R"({"type":"select_objects","objects":[{"kind":"note","id":"e%"},{"kind":"slur","id":"s%"}]})",
      R"({"type":"transpose_events","event_ids":["e%","e1","e2"],"interval":{"diatonic_steps":1,"semitones":2}})",
      R"({"type":"add_span","kind":"hairpin","start":{"event_id":"e%","edge":"before"},"end":{"event_id":"e9","edge":"after"},"args":{}})",
      R"({"type":"set_marking","operation":"add","marking":{"kind":"dynamic","id":"dyn_%","text":"mf","anchor_event_id":"e%"}})",
      R"({"type":"set_tempo","measure_id":"m%","offset":{"n":0,"d":1},"per_minute":96,"beat_unit":"quarter","text":"Andante"})",
      R"({"type":"delete_events","event_ids":["e%"],"replacement":"rests"})",
      R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e%","x":120,"y":-40})",
      R"({"type":"set_lyric","event_id":"e%","verse":1,"text":"la","join":"single"})",
  };
  std::vector<json::Value> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string cmd = commands[i % std::size(commands)];
    for (std::size_t at; (at = cmd.find('%')) != std::string::npos;) cmd.replace(at, 1, std::to_string(i));
    out.push_back(parse(fmt::format(
        R"({{"schema_version":"1.0.0","command_id":"ui_{}_3f2a","document_id":"doc_1","base_revision":{},)"
        R"("mode":"apply","provenance":{{"origin":"user_confirmed","source_digest":"{}"}},"command":{}}})",
        i, i, kDigest, cmd)));
  }
  return out;
}

void BM_Envelopes(benchmark::State& state) {
  schema::ContractSchema ours(schema_json());
  Valijson theirs("command_envelope");
  std::vector<json::Value> envelopes = make_envelopes(10000);
  std::vector<nlohmann::json> same;
  for (const json::Value& e : envelopes) same.push_back(to_nlohmann(e));

  double ours_s = 0, theirs_s = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    for (const json::Value& e : envelopes)
      if (!ours.validate_command_envelope(e)) state.SkipWithError("ours refused an envelope");
    double o = seconds_since(t);
    t = Clock::now();
    for (const nlohmann::json& e : same)
      if (!theirs.validate(e)) state.SkipWithError("valijson refused an envelope");
    double v = seconds_since(t);
    ours_s += o;
    theirs_s += v;
    state.SetIterationTime(o);
  }
  double n = static_cast<double>(state.iterations());
  double speedup = theirs_s / ours_s;
  state.counters["ours_ms"] = 1e3 * ours_s / n;
  state.counters["valijson_ms"] = 1e3 * theirs_s / n;
  state.counters["speedup"] = speedup;
  state.counters["envelopes_per_s"] = benchmark::Counter(10000.0 * n, benchmark::Counter::kIsRate);
  state.SetLabel(fmt::format("goal ours >= 5x valijson: {} ({:.1f}x)", speedup >= 5 ? "met" : "MISSED", speedup));
}
BENCHMARK(BM_Envelopes)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Score slice

constexpr std::size_t kEvents = 200000;
constexpr std::size_t kPerMeasure = 20;

json::Value make_event(std::size_t i, int pitch_shift) {
  static const char* steps[] = {"C", "D", "E", "F", "G", "A", "B"};
  std::size_t slot = i % kPerMeasure;
  return parse(fmt::format(
      R"({{"id":"e{}","measure_id":"m{}","voice_id":"v{}","offset":{{"n":{},"d":8}},"duration":{{"n":1,"d":8}},)"
      R"("kind":"note","pitches":[{{"step":"{}","octave":{},"alter":{{"n":0,"d":1}}}}],)"
      R"("provenance":{{"origin":"user_confirmed","source_digest":"{}"}}}})",
      i, i / kPerMeasure, i % 4, slot % 8, steps[(i + pitch_shift) % 7], 3 + (i % 3), kDigest));
}

json::Value make_slice_without_events() {
  std::string measures;
  for (std::size_t m = 0; m < kEvents / kPerMeasure; ++m) {
    if (m) measures += ',';
    measures += fmt::format(R"({{"id":"m{}","order":{},"duration":{{"n":1,"d":1}}}})", m, m);
  }
  std::string assignments, staffs, voices;
  for (int a = 0; a < 4; ++a) {
    if (a) assignments += ',', staffs += ',', voices += ',';
    assignments += fmt::format(R"({{"id":"a{}","instrument":{{"definition_id":"violin","display_name":"Violin {}",)"
                               R"("written_to_sounding":{{"diatonic_steps":0,"semitones":0}}}}}})", a, a);
    staffs += fmt::format(R"({{"id":"s{}","assignment_id":"a{}"}})", a, a);
    voices += fmt::format(R"({{"id":"v{}","staff_id":"s{}"}})", a, a);
  }
  return parse(fmt::format(
      R"({{"schema_version":"1.0.0","document_id":"doc_1","revision":7,"measures":[{}],"assignments":[{}],)"
      R"("staffs":[{}],"voices":[{}],"events":[],"layouts":[{{"id":"layout_score","offsets":[]}}],)"
      R"("reading_issues":[],"original_provenance":{{"origin":"user_confirmed","source_digest":"{}"}}}})",
      measures, assignments, staffs, voices, kDigest));
}

// The events table as the document holds it: shared records in a shared list.
using Record = std::shared_ptr<const json::Value>;
using Table = std::shared_ptr<const std::vector<Record>>;

struct TableTraits {
  using Table = ::Table;
  static const void* identity(const Table& t) { return t.get(); }
  static std::size_t size(const Table& t) { return t->size(); }
  static const void* record(const Table& t, std::size_t i) { return (*t)[i].get(); }
  static std::string_view id(const Table& t, std::size_t i) { return (*t)[i]->get("id")->as_string(); }
  static bool equal(const Table& a, std::size_t i, const Table& b, std::size_t j) { return *(*a)[i] == *(*b)[j]; }
  static std::expected<json::Value, std::string> to_json(const Table& t, std::size_t i) { return *(*t)[i]; }
  static std::expected<json::Value, std::string> to_json_array(const Table& t) {
    json::Array a;
    a.reserve(t->size());
    for (const Record& r : *t) a.push_back(*r);
    return json::Value(std::move(a));
  }
};

void BM_ScoreSlice(benchmark::State& state) {
  schema::ContractSchema ours(schema_json());
  Valijson theirs("score_slice");

  json::Value without_events = make_slice_without_events();
  std::vector<Record> records;
  records.reserve(kEvents);
  for (std::size_t i = 0; i < kEvents; ++i) records.push_back(std::make_shared<const json::Value>(make_event(i, 0)));
  Table table = std::make_shared<const std::vector<Record>>(records);
  json::Value full = without_events;
  full.as_object()["events"] = std::move(*TableTraits::to_json_array(table));
  nlohmann::json full_nl = to_nlohmann(full);

  // Prime the document's validator with the score as it stands.
  schema::IncrementalValidator session;
  if (!session.score_slice(ours, without_events) || !session.events<TableTraits>(ours, table))
    state.SkipWithError("the synthetic slice is invalid");

  double full_s = 0, theirs_s = 0, inc_s = 0, walk_prev_s = 0;
  std::size_t edit = 0;
  json::Value previous_full = full;
  for (auto _ : state) {
    auto t = Clock::now();
    if (!ours.validate_score_slice(full)) state.SkipWithError("ours refused the slice");
    double f = seconds_since(t);

    t = Clock::now();
    if (!theirs.validate(full_nl)) state.SkipWithError("valijson refused the slice");
    double v = seconds_since(t);

    // One edit: a new table that shares every record but the edited one, and
    // a freshly built slice without events, as the core produces them.
    std::size_t i = (edit * 7919) % kEvents;
    ++edit;
    auto next = std::make_shared<std::vector<Record>>(*table);
    (*next)[i] = std::make_shared<const json::Value>(make_event(i, static_cast<int>(edit)));
    Table edited = std::move(next);
    json::Value fresh_without_events = without_events;
    t = Clock::now();
    if (!session.score_slice(ours, std::move(fresh_without_events)) || !session.events<TableTraits>(ours, edited))
      state.SkipWithError("ours refused the edited slice");
    double inc = seconds_since(t);
    table = std::move(edited);

    // The same edit on whole slice values, skipping by JSON equality alone.
    json::Value edited_full = previous_full;
    edited_full.as_object()["events"].as_array()[i] = *(*table)[i];
    t = Clock::now();
    if (!schema::walk(ours.root(), **ours.def("score_slice"), edited_full, &previous_full, schema::Ptr::root("")))
      state.SkipWithError("ours refused the edited slice");
    double wp = seconds_since(t);
    previous_full = std::move(edited_full);

    full_s += f;
    theirs_s += v;
    inc_s += inc;
    walk_prev_s += wp;
    state.SetIterationTime(f);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["full_ms"] = 1e3 * full_s / n;
  state.counters["valijson_full_ms"] = 1e3 * theirs_s / n;
  state.counters["incremental_ms"] = 1e3 * inc_s / n;
  state.counters["json_diff_incremental_ms"] = 1e3 * walk_prev_s / n;
  state.counters["full_vs_valijson"] = theirs_s / full_s;
  double speedup = full_s / inc_s;
  state.counters["incremental_speedup"] = speedup;
  state.counters["json_diff_speedup"] = full_s / walk_prev_s;
  state.SetLabel(fmt::format("goal incremental >= 20x full: {} ({:.0f}x)", speedup >= 20 ? "met" : "MISSED", speedup));
}
BENCHMARK(BM_ScoreSlice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
