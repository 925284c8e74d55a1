#include "model/deliveries.h"

#include <algorithm>
#include <array>

#include "model/document.h"
#include "model/exports_json.h"
#include "records/api.h"

namespace model {
namespace {

DeliveryFreshness freshness_of(const Document& document, const ExportRecord& record,
                               const DeliveryServices& services) {
  if (!services.freshness) return DeliveryFreshness{FreshnessState::Unknown, {}, "no freshness check is available"};
  return services.freshness(document, record);
}

bool decodes(const ExportRecord& record, const DeliveryServices& services) {
  if (services.stored_record_decodes) return services.stored_record_decodes(record);
  constexpr std::array<std::string_view, 5> known = {"pdf", "musicxml", "mxl", "midi", "audio"};
  return std::ranges::find(known, record.format) != known.end();
}

json::Value strings(const std::vector<std::string>& texts) {
  json::Array out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.emplace_back(t);
  return json::Value(std::move(out));
}

json::Value output_object(const Document& document, const ExportRecord& record, const DeliveryServices& services,
                          const std::optional<DeliveryFreshness>& freshness) {
  json::Object out;
  if (record.byte_length != 0) out.insert_or_assign("byte_length", json::Value(record.byte_length));
  if (!record.embedded_text_fonts.empty()) {
    json::Array fonts;
    for (const EmbeddedTextFont& font : record.embedded_text_fonts) fonts.push_back(records::to_value(font));
    out.insert_or_assign("embedded_text_fonts", json::Value(std::move(fonts)));
  }
  std::string filename = record.filename;
  if (filename.empty())
    filename = services.output_filename ? services.output_filename(document, record.layout_id, record.format)
                                        : delivered_output_name(record);
  out.insert_or_assign("filename", json::Value(std::move(filename)));
  if (!record.font_digest.empty()) out.insert_or_assign("font_digest", json::Value(record.font_digest));
  out.insert_or_assign("format", json::Value(record.format));
  if (freshness) out.insert_or_assign("freshness", freshness_json(*freshness));
  out.insert_or_assign("label", json::Value(record.label));
  out.insert_or_assign("layout_id", json::Value(record.layout_id));
  if (!record.output_digest.empty()) out.insert_or_assign("output_digest", json::Value(record.output_digest));
  if (!record.profile_digest.empty()) out.insert_or_assign("profile_digest", json::Value(record.profile_digest));
  out.insert_or_assign("source_revision", json::Value(record.source_revision));
  out.insert_or_assign("warning_acknowledgments", strings(record.warning_acknowledgments));
  out.insert_or_assign("warnings", strings(record.warnings));
  return json::Value(std::move(out));
}

std::optional<json::Value> sheet(const Document& document, const DeliveryServices& services, bool with_freshness) {
  if (document.deliveries.empty()) return std::nullopt;
  const DeliveryRecord& delivery = document.deliveries.back();
  json::Array outputs;
  bool any_not_current = false;
  for (const ExportRecord& entry : delivery.entries) {
    std::optional<DeliveryFreshness> freshness;
    if (with_freshness) {
      freshness = freshness_of(document, entry, services);
      any_not_current = any_not_current || freshness->state != FreshnessState::Current;
    }
    outputs.push_back(output_object(document, entry, services, freshness));
  }
  const bool stale = with_freshness && !delivery.entries.empty() ? any_not_current : delivery.stale;

  json::Object out;
  if (delivery.change_sheet) out.insert_or_assign("change_sheet", json::Value(*delivery.change_sheet));
  if (delivery.change_sheet_fault) out.insert_or_assign("change_sheet_fault", json::Value(*delivery.change_sheet_fault));
  out.insert_or_assign("outputs", json::Value(std::move(outputs)));
  out.insert_or_assign("package", json::Value(delivery.package));
  out.insert_or_assign("source_revision", json::Value(delivery.source_revision));
  out.insert_or_assign("stale", json::Value(stale));
  if (!delivery.superseded.empty()) out.insert_or_assign("superseded_packages", strings(delivery.superseded));
  return json::Value(std::move(out));
}

std::vector<std::string> labels_where(const Document& document, const DeliveryServices& services, bool current) {
  std::vector<std::string> labels;
  for (const ExportRecord& record : document.export_records)
    if (export_record_is_current(document, record, services) == current) labels.push_back(record.label);
  return labels;
}

}  // namespace

json::Value freshness_json(const DeliveryFreshness& freshness) {
  switch (freshness.state) {
    case FreshnessState::Current: return json::Value(json::Object{{"state", json::Value("current")}});
    case FreshnessState::Stale:
      return json::Value(json::Object{{"causes", strings(freshness.causes)}, {"state", json::Value("stale")}});
    case FreshnessState::Unknown: break;
  }
  return json::Value(json::Object{{"fault", json::Value(freshness.fault)}, {"state", json::Value("unknown")}});
}

std::string delivered_output_name(const ExportRecord& record) {
  std::string_view extension = record.format;
  if (record.format == "audio") extension = "wav";
  else if (record.format == "midi") extension = "mid";
  std::string name = record.label;
  name += '.';
  name += extension;
  return name;
}

bool depends_on_sound_profile(std::string_view format) { return format == "midi" || format == "audio"; }

bool export_record_is_current(const Document& document, const ExportRecord& record, const DeliveryServices& services) {
  return freshness_of(document, record, services).state == FreshnessState::Current;
}

std::vector<std::string> stale_export_labels(const Document& document, const DeliveryServices& services) {
  return labels_where(document, services, false);
}

std::vector<std::string> current_export_labels(const Document& document, const DeliveryServices& services) {
  return labels_where(document, services, true);
}

void refresh_deliveries(Document& document) {
  for (DeliveryRecord& delivery : document.deliveries) {
    delivery.affected_outputs_rebuilt.clear();
    for (const ExportRecord& entry : delivery.entries)
      delivery.affected_outputs_rebuilt.push_back(delivered_output_name(entry));
    delivery.stale = !delivery.affected_outputs_rebuilt.empty();
  }
}

void project_undecodable_deliveries_stale(Document& document, const DeliveryServices& services) {
  for (DeliveryRecord& delivery : document.deliveries) {
    for (const ExportRecord& entry : delivery.entries) {
      if (decodes(entry, services)) continue;
      std::string name = delivered_output_name(entry);
      if (std::ranges::find(delivery.affected_outputs_rebuilt, name) == delivery.affected_outputs_rebuilt.end())
        delivery.affected_outputs_rebuilt.push_back(std::move(name));
    }
    if (!delivery.affected_outputs_rebuilt.empty()) delivery.stale = true;
  }
}

std::optional<json::Value> delivery_sheet(const Document& document, const DeliveryServices& services) {
  return sheet(document, services, true);
}

std::optional<json::Value> delivery_sheet_with(const Document& document, const DeliveryServices& services) {
  return sheet(document, services, false);
}

}  // namespace model
