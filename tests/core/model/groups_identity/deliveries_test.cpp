#include "model/deliveries.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/document.h"
#include "schema/canonical.h"

namespace {

using model::DeliveryFreshness;
using model::DeliveryRecord;
using model::DeliveryServices;
using model::ExportRecord;
using model::FreshnessState;
using Texts = std::vector<std::string>;

ExportRecord output(std::string label, std::string format, std::string fingerprint = "ok") {
  ExportRecord r;
  r.label = std::move(label);
  r.layout_id = "layout_score";
  r.format = std::move(format);
  r.fingerprint = std::move(fingerprint);
  r.filename = r.label + ".out";
  return r;
}

// Freshness from the record's fingerprint text: "ok" is current, "old" stale,
// anything else unknown.
DeliveryServices services() {
  DeliveryServices s;
  s.freshness = [](const model::Document&, const ExportRecord& r) {
    if (r.fingerprint == "ok") return DeliveryFreshness{FreshnessState::Current, {}, {}};
    if (r.fingerprint == "old") return DeliveryFreshness{FreshnessState::Stale, {"title changed"}, {}};
    return DeliveryFreshness{FreshnessState::Unknown, {}, "fingerprint does not decode"};
  };
  s.output_filename = [](const model::Document& d, std::string_view layout, std::string_view format) {
    return fmt::format("{} - {}.{}", d.title, layout, format);
  };
  return s;
}

TEST(DeliveredOutputs, NamesAndSoundProfileFormats) {
  struct Case {
    std::string format, name;
    bool sound;
  };
  for (const Case& c : {Case{"audio", "Flute 1.wav", true}, Case{"midi", "Flute 1.mid", true},
                        Case{"mxl", "Flute 1.mxl", false}, Case{"pdf", "Flute 1.pdf", false},
                        Case{"musicxml", "Flute 1.musicxml", false}, Case{"", "Flute 1.", false}}) {
    EXPECT_EQ(model::delivered_output_name(output("Flute 1", c.format)), c.name);
    EXPECT_EQ(model::depends_on_sound_profile(c.format), c.sound) << c.format;
  }
  EXPECT_EQ(model::pdf_format(), "pdf");
}

TEST(DeliveredOutputs, EveryRecordIsCurrentOrStale) {
  auto d = groups_fixture::new_document();
  d.export_records = {output("A", "pdf"), output("B", "midi", "old"), output("C", "pdf", "??"),
                      output("D", "audio")};
  EXPECT_EQ(model::current_export_labels(d, services()), (Texts{"A", "D"}));
  EXPECT_EQ(model::stale_export_labels(d, services()), (Texts{"B", "C"}));
  EXPECT_FALSE(model::export_record_is_current(d, d.export_records[2], services()));
  // Without a freshness check nothing counts as current.
  EXPECT_EQ(model::stale_export_labels(d, {}), (Texts{"A", "B", "C", "D"}));
}

TEST(DeliveryStaleness, RefreshListsEveryOutput) {
  auto d = groups_fixture::new_document();
  DeliveryRecord full;
  full.entries = {output("Score", "pdf"), output("Score", "audio")};
  full.affected_outputs_rebuilt = {"old.pdf"};
  DeliveryRecord empty;
  empty.stale = true;
  empty.affected_outputs_rebuilt = {"gone.pdf"};
  d.deliveries = {full, empty};
  model::refresh_deliveries(d);
  EXPECT_TRUE(d.deliveries[0].stale);
  EXPECT_EQ(d.deliveries[0].affected_outputs_rebuilt, (Texts{"Score.pdf", "Score.wav"}));
  EXPECT_FALSE(d.deliveries[1].stale);
  EXPECT_TRUE(d.deliveries[1].affected_outputs_rebuilt.empty());
}

TEST(DeliveryStaleness, UndecodableOutputsAreListedOnce) {
  auto d = groups_fixture::new_document();
  DeliveryRecord delivery;
  delivery.entries = {output("Score", "pdf"), output("Parts", "zip"), output("Mix", "audio", "garbage")};
  delivery.affected_outputs_rebuilt = {"Parts.zip"};
  DeliveryRecord clean;
  clean.entries = {output("Score", "mxl")};
  d.deliveries = {delivery, clean};

  auto s = services();
  s.stored_record_decodes = [](const ExportRecord& r) { return r.fingerprint != "garbage" && r.format != "zip"; };
  model::project_undecodable_deliveries_stale(d, s);
  model::project_undecodable_deliveries_stale(d, s);
  EXPECT_EQ(d.deliveries[0].affected_outputs_rebuilt, (Texts{"Parts.zip", "Mix.wav"}));
  EXPECT_TRUE(d.deliveries[0].stale);
  EXPECT_FALSE(d.deliveries[1].stale);

  // Without the writer's decoder only unknown formats are marked.
  d.deliveries = {delivery};
  d.deliveries[0].affected_outputs_rebuilt.clear();
  model::project_undecodable_deliveries_stale(d, {});
  EXPECT_EQ(d.deliveries[0].affected_outputs_rebuilt, (Texts{"Parts.zip"}));
}

TEST(DeliverySheet, LatestDeliveryWithFreshness) {
  auto d = groups_fixture::new_document();
  d.title = "Study";
  EXPECT_EQ(model::delivery_sheet(d, services()), std::nullopt);
  EXPECT_EQ(model::delivery_sheet_with(d, services()), std::nullopt);

  DeliveryRecord first;
  first.package = "first.zip";
  DeliveryRecord second;
  second.package = "second.zip";
  second.source_revision = 7;
  second.stale = true;
  second.superseded = {"first.zip"};
  second.change_sheet = "";
  second.change_sheet_digest = "d1";
  ExportRecord score = output("Score", "pdf");
  score.filename.clear();
  score.byte_length = 1200;
  score.font_digest = "f";
  score.embedded_text_fonts = {model::EmbeddedTextFont{"Serif", "1.0", "ab"}};
  score.warnings = {"w"};
  second.entries = {score};
  d.deliveries = {first, second};

  EXPECT_EQ(schema::canonical_json(*model::delivery_sheet(d, services())),
            R"({"change_sheet":"","outputs":[{"byte_length":1200,"embedded_text_fonts":[{"family":"Serif",)"
            R"("sha256":"ab","version":"1.0"}],"filename":"Study - layout_score.pdf","font_digest":"f","format":"pdf",)"
            R"("freshness":{"state":"current"},"label":"Score","layout_id":"layout_score","source_revision":0,)"
            R"("warning_acknowledgments":[],"warnings":["w"]}],"package":"second.zip","source_revision":7,)"
            R"("stale":false,"superseded_packages":["first.zip"]})");
  // The stored flag stands when freshness is not computed.
  const auto without = *model::delivery_sheet_with(d, services());
  EXPECT_EQ(without.get("stale")->as_bool(), true);
  EXPECT_EQ(without.get("outputs")->as_array()[0].get("freshness"), nullptr);
}

TEST(DeliverySheet, StaleOutputsAndOptionalMembers) {
  auto d = groups_fixture::new_document();
  DeliveryRecord delivery;
  delivery.package = "p.zip";
  delivery.change_sheet_fault = "no previous delivery";
  delivery.entries = {output("A", "pdf"), output("B", "midi", "old"), output("C", "pdf", "x")};
  d.deliveries = {delivery};
  const auto sheet = *model::delivery_sheet(d, services());
  EXPECT_TRUE(sheet.get("stale")->as_bool());
  EXPECT_EQ(sheet.get("change_sheet"), nullptr);
  EXPECT_EQ(sheet.get("superseded_packages"), nullptr);
  EXPECT_EQ(sheet.get("change_sheet_fault")->as_string(), "no previous delivery");
  const auto& outputs = sheet.get("outputs")->as_array();
  EXPECT_EQ(schema::canonical_json(*outputs[1].get("freshness")), R"({"causes":["title changed"],"state":"stale"})");
  EXPECT_EQ(schema::canonical_json(*outputs[2].get("freshness")),
            R"({"fault":"fingerprint does not decode","state":"unknown"})");
  EXPECT_EQ(schema::canonical_json(outputs[0]),
            R"({"filename":"A.out","format":"pdf","freshness":{"state":"current"},"label":"A",)"
            R"("layout_id":"layout_score","source_revision":0,"warning_acknowledgments":[],"warnings":[]})");

  // No entries: no freshness was computed, the stored flag is shown.
  d.deliveries = {DeliveryRecord{}};
  d.deliveries[0].stale = true;
  EXPECT_TRUE(model::delivery_sheet(d, services())->get("stale")->as_bool());
}

}  // namespace
