#include "model/probe_registry.h"

#include "model/exports_json.h"
#include "model/reading_json.h"
#include "model/receipts_json.h"
#include "model/reports_json.h"
#include "model/tasks_json.h"
#include "model/variants_json.h"
#include "model/verbatim_json.h"
#include "records/probe.h"

namespace model {

std::span<const records::ProbeEntry> probe_bookkeeping() {
  static constexpr records::ProbeEntry entries[] = {
      records::probe_entry<model::EmbeddedTextFont>("EmbeddedTextFont"),
      records::probe_entry<model::ExportRecord>("ExportRecord"),
      records::probe_entry<model::DeliveryRecord>("DeliveryRecord"),
      records::probe_entry<model::TaskRecord>("TaskRecord"),
      records::probe_entry<model::ScoreInfo>("ScoreInfo"),
      records::probe_entry<model::LayoutDiagnostic>("LayoutDiagnostic"),
      records::probe_entry<model::BatchImportRecord>("BatchImportRecord"),
      records::probe_entry<model::ProofreadingItem>("ProofreadingItem"),
      records::probe_entry<model::ReadingPatch>("ReadingPatch"),
      records::probe_entry<model::ReadingCandidate>("ReadingCandidate"),
      records::probe_entry<model::ReadingIssue>("ReadingIssue"),
      records::probe_entry<model::UnresolvedSourceRegion>("UnresolvedSourceRegion"),
      records::probe_entry<model::ReceiptResult>("ReceiptResult"),
      records::probe_entry<model::Receipt>("Receipt"),
      records::probe_entry<model::Verbatim>("Verbatim"),
      records::probe_entry<model::Variant>("Variant"),
      records::probe_entry<model::VariantEventMapping>("VariantEventMapping"),
      records::probe_entry<model::VariantEventState>("VariantEventState"),
  };
  return entries;
}

}  // namespace model
