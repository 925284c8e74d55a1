#pragma once
// JSON forms of the document's reports. Score information refuses keys it
// does not name; a proofreading item writes its details as further keys of
// its own object, after `code`, and has no array form.

#include <map>
#include <string>

#include "model/reports.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace model::json_forms {

// The details of a proofreading item as members beside its code. A detail
// named "code" would repeat that key and make the item unreadable, so it is
// not written (the reader never puts one there).
struct ProofreadingDetailsCodec : records::StringMapCodec<std::map<std::string, json::Value>> {
  template <class S>
  static void write_flat(S& s, const std::map<std::string, json::Value>& details) {
    for (const auto& [key, value] : details) {
      if (key == "code") continue;
      s.map_key();
      s.str(key);
      s.map_value();
      s.value(value);
    }
  }
};

}  // namespace model::json_forms

template <>
struct records::Describe<model::ScoreInfo> {
  using T = model::ScoreInfo;
  static constexpr std::string_view name = "ScoreInfo";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("subtitle", &T::subtitle).defaulted(),
                                            records::field("lyricist", &T::lyricist).defaulted(),
                                            records::field("arranger", &T::arranger).defaulted(),
                                            records::field("copyright", &T::copyright).defaulted(),
                                            records::field("program_notes", &T::program_notes).defaulted(),
                                            records::field("movement_number", &T::movement_number).defaulted().omit_empty(),
                                            records::field("player_level", &T::player_level).defaulted().omit_empty()};
};

template <>
struct records::Describe<model::LayoutDiagnostic> {
  using T = model::LayoutDiagnostic;
  static constexpr std::string_view name = "LayoutDiagnostic";
  static constexpr auto fields =
      std::tuple{records::field("code", &T::code).defaulted(), records::field("message", &T::message).defaulted()};
};

template <>
struct records::Describe<model::BatchImportRecord> {
  using T = model::BatchImportRecord;
  static constexpr std::string_view name = "BatchImportRecord";
  static constexpr auto fields =
      std::tuple{records::field("document", &T::document), records::field("status", &T::status)};
};

template <>
struct records::Describe<model::ProofreadingItem> {
  using T = model::ProofreadingItem;
  static constexpr std::string_view name = "ProofreadingItem";
  static constexpr auto fields =
      std::tuple{records::field("code", &T::code),
                 records::field_with<model::json_forms::ProofreadingDetailsCodec>("details", &T::details).flatten()};
};

// Instantiated once, in reports_json.cpp.
QM_RECORD_EXTERN(model::ScoreInfo);
QM_RECORD_EXTERN(model::LayoutDiagnostic);
QM_RECORD_EXTERN(model::BatchImportRecord);
QM_RECORD_EXTERN(model::ProofreadingItem);
