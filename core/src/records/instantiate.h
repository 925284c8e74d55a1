#pragma once
// Each record family instantiates the readers and writers of its records once,
// in its own translation unit; every other file that reads or writes them
// only declares them. Two lines per record:
//
//   in the family's header (model/bars_json.h), after the declarations:
//     QM_RECORD_EXTERN(model::Measure)
//   in the family's probe_<family>.cpp, which includes that header:
//     QM_RECORD_INSTANTIATE(model::Measure)
//
// The instantiated sinks are the text, value and stream sinks; other sinks
// (the answer-cache fingerprint) instantiate where they are used. A record
// without these lines still works, instantiated in every file that uses it.

#include "json/value.h"
#include "records/content.h"
#include "records/record.h"
#include "records/sink.h"

#define QM_RECORD_EXPLICIT_(ext, ...)                                                                               \
  ext template struct records::RecordCodec<__VA_ARGS__>;                                                            \
  ext template records::Result<__VA_ARGS__> records::RecordCodec<__VA_ARGS__>::read_tree<json::Value>(              \
      const json::Value&);                                                                                          \
  ext template records::Result<__VA_ARGS__> records::RecordCodec<__VA_ARGS__>::read_tree<records::Content>(         \
      const records::Content&);                                                                                     \
  ext template void records::RecordCodec<__VA_ARGS__>::write<records::CompactSink>(records::CompactSink&,           \
                                                                                    const __VA_ARGS__&);            \
  ext template void records::RecordCodec<__VA_ARGS__>::write<records::PrettySink>(records::PrettySink&,             \
                                                                                   const __VA_ARGS__&);             \
  ext template void records::RecordCodec<__VA_ARGS__>::write<records::StreamSink>(records::StreamSink&,             \
                                                                                   const __VA_ARGS__&);             \
  ext template void records::RecordCodec<__VA_ARGS__>::write<records::ValueSink>(records::ValueSink&,               \
                                                                                  const __VA_ARGS__&);            \
  QM_RECORD_FIELDS_(ext, records::CompactSink, __VA_ARGS__);                                                        \
  QM_RECORD_FIELDS_(ext, records::PrettySink, __VA_ARGS__);                                                         \
  QM_RECORD_FIELDS_(ext, records::StreamSink, __VA_ARGS__);                                                         \
  QM_RECORD_FIELDS_(ext, records::ValueSink, __VA_ARGS__)

// The fields alone: what a tagged enumeration writes of its record variants.
#define QM_RECORD_FIELDS_(ext, S, ...) \
  ext template void records::RecordCodec<__VA_ARGS__>::write_fields<S>(S&, const __VA_ARGS__&)

#define QM_RECORD_EXTERN(...) QM_RECORD_EXPLICIT_(extern, __VA_ARGS__)
#define QM_RECORD_INSTANTIATE(...) QM_RECORD_EXPLICIT_(, __VA_ARGS__)
