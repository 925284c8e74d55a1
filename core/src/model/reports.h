#pragma once
// What the document reports beside its music: score information besides
// title and composer, layout diagnostics, the outcome of each document of a
// batch import, and kept proofreading findings.

#include <map>
#include <string>

#include "json/value.h"

namespace model {

struct ScoreInfo {
  std::string subtitle;
  std::string lyricist;
  std::string arranger;
  std::string copyright;
  std::string program_notes;
  std::string movement_number;  // text, not a number
  std::string player_level;

  friend bool operator==(const ScoreInfo&, const ScoreInfo&) = default;

  // The document leaves out score information that says nothing.
  bool is_empty() const {
    return subtitle.empty() && lyricist.empty() && arranger.empty() && copyright.empty() &&
           program_notes.empty() && movement_number.empty() && player_level.empty();
  }
};

struct LayoutDiagnostic {
  std::string code;
  std::string message;

  friend bool operator==(const LayoutDiagnostic&, const LayoutDiagnostic&) = default;
};

struct BatchImportRecord {
  std::string document;  // names the document; not a document itself
  std::string status;

  friend bool operator==(const BatchImportRecord&, const BatchImportRecord&) = default;
};

// A finding's code and its other details; the details stand beside `code`
// in the same JSON object, so a detail named "code" cannot be kept.
struct ProofreadingItem {
  std::string code;
  std::map<std::string, json::Value> details;

  friend bool operator==(const ProofreadingItem&, const ProofreadingItem&) = default;
};

}  // namespace model
