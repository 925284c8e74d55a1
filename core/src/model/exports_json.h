#pragma once
// JSON forms of export and delivery records. An export needs only its label,
// layout and fingerprint (its format then reads as "pdf"); a delivery needs
// its first four keys and leaves out empty lists and absent change sheets.

#include "model/exports.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::EmbeddedTextFont> {
  using T = model::EmbeddedTextFont;
  static constexpr std::string_view name = "EmbeddedTextFont";
  static constexpr auto fields = std::tuple{records::field("family", &T::family),
                                            records::field("version", &T::version),
                                            records::field("sha256", &T::sha256)};
};

template <>
struct records::Describe<model::ExportRecord> {
  using T = model::ExportRecord;
  static constexpr std::string_view name = "ExportRecord";
  static constexpr auto fields = std::tuple{
      records::field("label", &T::label),
      records::field("layout_id", &T::layout_id),
      records::field("fingerprint", &T::fingerprint),
      records::field("source_revision", &T::source_revision).defaulted(),
      records::field("format", &T::format).defaulted(&model::pdf_format),
      records::field("filename", &T::filename).defaulted().omit_empty(),
      records::field("profile_digest", &T::profile_digest).defaulted(),
      records::field("plan_digest", &T::plan_digest).defaulted().omit_empty(),
      records::field("font_digest", &T::font_digest).defaulted(),
      records::field("embedded_text_fonts", &T::embedded_text_fonts).defaulted().omit_empty(),
      records::field("output_digest", &T::output_digest).defaulted(),
      records::field("byte_length", &T::byte_length).defaulted(),
      records::field("warning_acknowledgments", &T::warning_acknowledgments).defaulted(),
      records::field("warnings", &T::warnings).defaulted().omit_empty()};
};

template <>
struct records::Describe<model::DeliveryRecord> {
  using T = model::DeliveryRecord;
  static constexpr std::string_view name = "DeliveryRecord";
  static constexpr auto fields = std::tuple{
      records::field("source_revision", &T::source_revision),
      records::field("package", &T::package),
      records::field("entries", &T::entries),
      records::field("stale", &T::stale),
      records::field("affected_outputs_rebuilt", &T::affected_outputs_rebuilt).defaulted().omit_empty(),
      records::field("superseded", &T::superseded).defaulted().omit_empty(),
      records::field("change_sheet", &T::change_sheet).defaulted().omit_absent(),
      records::field("change_sheet_digest", &T::change_sheet_digest).defaulted().omit_absent(),
      records::field("change_sheet_fault", &T::change_sheet_fault).defaulted().omit_absent()};
};

// Instantiated once, in exports_json.cpp.
QM_RECORD_EXTERN(model::EmbeddedTextFont);
QM_RECORD_EXTERN(model::ExportRecord);
QM_RECORD_EXTERN(model::DeliveryRecord);
