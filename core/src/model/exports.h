#pragma once
// What left the document: exported outputs of a layout with the text fonts
// embedded in them, and delivered packages that group such outputs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {

// The format an export record has when none was recorded.
inline std::string pdf_format() { return "pdf"; }

struct EmbeddedTextFont {
  std::string family;
  std::string version;
  std::string sha256;  // digest of the font file, as text

  friend bool operator==(const EmbeddedTextFont&, const EmbeddedTextFont&) = default;
};

// One exported output of a layout.
struct ExportRecord {
  std::string label;
  std::string layout_id;
  std::string fingerprint;  // freshness of what was exported
  std::uint64_t source_revision = 0;
  std::string format = pdf_format();
  std::string filename;
  std::string profile_digest;
  std::string plan_digest;
  std::string font_digest;
  std::vector<EmbeddedTextFont> embedded_text_fonts;
  std::string output_digest;
  std::uint64_t byte_length = 0;
  std::vector<std::string> warning_acknowledgments;
  std::vector<std::string> warnings;

  friend bool operator==(const ExportRecord&, const ExportRecord&) = default;
};

// One delivered package and the outputs it holds. An empty change sheet is
// present, not absent.
struct DeliveryRecord {
  std::uint64_t source_revision = 0;
  std::string package;
  std::vector<ExportRecord> entries;
  bool stale = false;
  std::vector<std::string> affected_outputs_rebuilt;
  std::vector<std::string> superseded;
  std::optional<std::string> change_sheet;
  std::optional<std::string> change_sheet_digest;
  std::optional<std::string> change_sheet_fault;

  friend bool operator==(const DeliveryRecord&, const DeliveryRecord&) = default;
};

}  // namespace model
