#pragma once
// The document's side of deliveries: the names outputs are listed under,
// which export records are still current, marking deliveries stale, and the
// delivery sheet that summarises the latest delivery.
//
// Freshness, decoding of stored fingerprints and output file names belong to
// the delivery writer; they reach this code through `DeliveryServices`.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "model/exports.h"

namespace model {

struct Document;

enum class FreshnessState { Current, Stale, Unknown };

// Freshness of one export record against the current document.
struct DeliveryFreshness {
  FreshnessState state = FreshnessState::Unknown;
  std::vector<std::string> causes;  // when stale
  std::string fault;                // when unknown

  friend bool operator==(const DeliveryFreshness&, const DeliveryFreshness&) = default;
};

// {"state":"current"}, {"state":"stale","causes":[..]} or {"state":"unknown","fault":".."}
json::Value freshness_json(const DeliveryFreshness& freshness);

struct DeliveryServices {
  // Freshness of a record against the document; unset: unknown.
  std::function<DeliveryFreshness(const Document&, const ExportRecord&)> freshness;
  // Whether the record's stored fingerprint decodes for its format; unset:
  // only the formats the writer knows decode.
  std::function<bool(const ExportRecord&)> stored_record_decodes;
  // File name the writer gives a layout's output; unset: the output name.
  std::function<std::string(const Document&, std::string_view layout_id, std::string_view format)> output_filename;
};

// "{label}.wav" for audio, "{label}.mid" for MIDI, "{label}.{format}" otherwise.
std::string delivered_output_name(const ExportRecord& record);

// MIDI and audio outputs change with the sound profile.
bool depends_on_sound_profile(std::string_view format);

bool export_record_is_current(const Document& document, const ExportRecord& record, const DeliveryServices& services);
// Labels of the export records, in table order; each record is in one list.
std::vector<std::string> stale_export_labels(const Document& document, const DeliveryServices& services);
std::vector<std::string> current_export_labels(const Document& document, const DeliveryServices& services);

// After a change: every delivery lists all its outputs for rebuilding.
void refresh_deliveries(Document& document);
// After loading: outputs whose stored fingerprint no longer decodes are
// listed for rebuilding.
void project_undecodable_deliveries_stale(Document& document, const DeliveryServices& services);

// Summary of the last delivery, with each output's freshness; none without a
// delivery.
std::optional<json::Value> delivery_sheet(const Document& document, const DeliveryServices& services);
// The same without freshness: "stale" is the stored flag.
std::optional<json::Value> delivery_sheet_with(const Document& document, const DeliveryServices& services);

}  // namespace model
