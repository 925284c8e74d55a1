#pragma once
// DOM parses of other JSON libraries, to compare our readers against:
// RapidJSON with its default flags and pool allocator (the document freed
// outside the timing, as our trees and records are), and simdjson with its
// parser reused between runs, as it is meant to be used (the padded copy of
// the text made once, outside the timing).

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <memory>
#include <string>

#include "rates.h"

namespace bench {

inline void rapidjson_parse(benchmark::State& state, const std::string& text) {
  {
    rapidjson::Document warm;
    warm.Parse(text.data(), text.size());
  }
  for (auto _ : state) {
    auto d = std::make_unique<rapidjson::Document>();
    d->Parse(text.data(), text.size());
    if (d->HasParseError()) {
      state.SkipWithError("RapidJSON rejects the text");
      break;
    }
    benchmark::DoNotOptimize(d.get());
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  set_rate(state, text.size());
}

inline void simdjson_parse(benchmark::State& state, const std::string& text) {
  const simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  (void)parser.parse(padded);
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("simdjson rejects the text");
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  set_rate(state, text.size());
}

}  // namespace bench
