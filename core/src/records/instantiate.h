#pragma once
// Each record family instantiates the readers and writers of its records once,
// in its own translation unit; every other file that reads or writes them
// only declares them. Two lines per record:
//
//   in the family's header (model/bars_json.h), after the declarations:
//     QM_RECORD_EXTERN(model::Measure);
//   in the family's own source (model/bars_json.cpp), which includes it:
//     QM_RECORD_INSTANTIATE(model::Measure);
//
// A very large record (the document) may spread its instantiation over three
// sources that compile side by side: QM_RECORD_INSTANTIATE_TEXT (the text
// readers), _TREE (the readers of parsed and buffered values) and _WRITE.
//
// The instantiated sinks are the compact, indented, stream and value sinks;
// other sinks (the answer-cache fingerprint) instantiate where they are used.
// A record without these lines still works, instantiated in every file that
// uses it.

#include "json/value.h"
#include "records/content.h"
#include "records/record.h"
#include "records/sink.h"

#define QM_RECORD_TEXT_(ext, ...) ext template struct records::RecordCodec<__VA_ARGS__>

#define QM_RECORD_TREE_(ext, ...)                                                                                 \
  ext template records::Result<__VA_ARGS__> records::RecordCodec<__VA_ARGS__>::read_tree<json::Value>(            \
      const json::Value&);                                                                                        \
  ext template records::Result<__VA_ARGS__> records::RecordCodec<__VA_ARGS__>::read_tree<records::Content>(       \
      const records::Content&)

// A record written to one sink: whole, and its fields alone (what a tagged
// enumeration writes of its record variants).
#define QM_RECORD_SINK_(ext, S, ...)                                                                              \
  ext template void records::RecordCodec<__VA_ARGS__>::write<S>(S&, const __VA_ARGS__&);                          \
  ext template void records::RecordCodec<__VA_ARGS__>::write_fields<S>(S&, const __VA_ARGS__&)

#define QM_RECORD_WRITE_(ext, ...)                                                                                \
  QM_RECORD_SINK_(ext, records::CompactSink, __VA_ARGS__);                                                        \
  QM_RECORD_SINK_(ext, records::PrettySink, __VA_ARGS__);                                                         \
  QM_RECORD_SINK_(ext, records::StreamSink, __VA_ARGS__);                                                         \
  QM_RECORD_SINK_(ext, records::ValueSink, __VA_ARGS__)

#define QM_RECORD_EXTERN(...)      \
  QM_RECORD_TEXT_(extern, __VA_ARGS__); \
  QM_RECORD_TREE_(extern, __VA_ARGS__); \
  QM_RECORD_WRITE_(extern, __VA_ARGS__)

#define QM_RECORD_INSTANTIATE_TEXT(...) QM_RECORD_TEXT_(, __VA_ARGS__)
#define QM_RECORD_INSTANTIATE_TREE(...) QM_RECORD_TREE_(, __VA_ARGS__)
#define QM_RECORD_INSTANTIATE_WRITE(...) QM_RECORD_WRITE_(, __VA_ARGS__)
#define QM_RECORD_INSTANTIATE(...)          \
  QM_RECORD_INSTANTIATE_TEXT(__VA_ARGS__); \
  QM_RECORD_INSTANTIATE_TREE(__VA_ARGS__); \
  QM_RECORD_INSTANTIATE_WRITE(__VA_ARGS__)
