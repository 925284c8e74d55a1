// Loading a score slice into a handle: the whole slice checked and the new
// document built before the handle is touched, then adopted under the
// document lock with one "resync_required" event.

#include "abi/load_slice.h"

#include "abi/events.h"
#include "json/reader.h"
#include "json/utf8.h"
#include "model/score_slice.h"

namespace abi {

namespace {
Answer slice_refusal(std::string_view message, const std::string* pointer = nullptr) {
  json::Object error{{"code", json::Value("schema_invalid")}, {"message", json::Value(message)}};
  if (pointer != nullptr) error.insert_or_assign("pointer", json::Value(*pointer));
  return {1, json_result(json::Value(json::Object{{"errors", json::Value(json::Array{json::Value(std::move(error))})}}),
                         false)};
}
}  // namespace

void adopt_document(QmZudadavaHandle& handle, std::shared_ptr<model::Document>& current,
                    std::shared_ptr<model::Document> next, std::optional<std::string> store_path) {
  current = std::move(next);
  handle.chord_realizations.take()->clear();
  forget_scene(handle);
  if (store_path) *handle.store_path.take() = std::move(store_path);
}

Answer load_slice(QmZudadavaHandle& handle, std::string_view bytes) {
  if (!json::is_valid_utf8(bytes)) return slice_refusal("utf8");
  auto parsed = json::parse(bytes);
  if (!parsed) return slice_refusal(parsed.error().to_string());
  auto definition = handle.schema->def("score_slice");
  if (!definition) {
    const std::string empty;
    return slice_refusal("missing schema def score_slice", &empty);
  }
  if (auto checked = handle.schema->walk(**definition, *parsed, nullptr, schema::Ptr::root("")); !checked)
    return slice_refusal(checked.error().message, &checked.error().pointer);
  auto built = model::from_score_slice(*parsed);
  if (!built) return slice_refusal(built.error());
  auto next = std::make_shared<model::Document>(std::move(*built));
  const std::uint64_t revision = next->revision;

  auto document = handle.document.take();
  fault_point("load_slice");
  adopt_document(handle, *document, std::move(next), std::nullopt);
  push_event(handle, "resync_required", revision, {}, std::nullopt);
  return {0, json_result(json::Value(json::Object{{"status", json::Value("loaded")}}), true)};
}

}  // namespace abi
