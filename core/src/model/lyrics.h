#pragma once
// Lyrics: one syllable per sung event, and the style of each lyric line.

#include <string>

namespace model {

struct LyricSyllable {
  std::string id;
  std::string line_id;  // the verse; the line's style uses the same name
  std::string event_id;
  std::string text;
  std::string join;  // "single", "begin", "middle", "end" or "extend" when a command set it
  bool elision = false;

  friend bool operator==(const LyricSyllable&, const LyricSyllable&) = default;
};

struct LyricLineStyle {
  std::string line_id;
  bool italic = false;
  bool above = false;

  friend bool operator==(const LyricLineStyle&, const LyricLineStyle&) = default;
};

}  // namespace model
