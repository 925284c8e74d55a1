#pragma once
// JSON forms of lyric syllables and line styles: every key is always
// written; the flags are false when absent.

#include "model/lyrics.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::LyricSyllable> {
  using T = model::LyricSyllable;
  static constexpr std::string_view name = "LyricSyllable";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),     records::field("line_id", &T::line_id),
                 records::field("event_id", &T::event_id), records::field("text", &T::text),
                 records::field("join", &T::join), records::field("elision", &T::elision).defaulted()};
};

template <>
struct records::Describe<model::LyricLineStyle> {
  using T = model::LyricLineStyle;
  static constexpr std::string_view name = "LyricLineStyle";
  static constexpr auto fields =
      std::tuple{records::field("line_id", &T::line_id), records::field("italic", &T::italic).defaulted(),
                 records::field("above", &T::above).defaulted()};
};

// Instantiated once, in lyrics_json.cpp.
QM_RECORD_EXTERN(model::LyricSyllable);
QM_RECORD_EXTERN(model::LyricLineStyle);
