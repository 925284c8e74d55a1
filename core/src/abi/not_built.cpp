// Every exported function whose work does not exist yet, with the one
// uniform refusal.

#include "abi/not_built.h"

#include <cmath>
#include <fmt/format.h>

using abi::not_built;
using abi::not_built_cstring;
using abi::not_built_free;

namespace abi {

Answer not_built_answer(const char* function) {
  return refusal("unsupported_command", fmt::format("{} is not built yet", function));
}

std::int32_t not_built(QmZudadavaHandle* handle, const char* function, std::uint8_t** out, std::size_t* out_len) {
  return contain(handle, out, out_len, [function](QmZudadavaHandle&) { return not_built_answer(function); });
}

std::int32_t not_built_free(const char* function, std::uint8_t** out, std::size_t* out_len) {
  return contain_free(out, out_len, kInternalFault, [function] { return not_built_answer(function); });
}

char* not_built_cstring(const char* function) {
  try {
    return qm_cstring_json(json::Value(json::Object{
        {"error", json::Value(fmt::format("{} is not built yet", function))}, {"ok", json::Value(false)}}));
  } catch (...) {
    return qm_cstring_json(json::Value(json::Object{
        {"error", json::Value(fmt::format("internal panic in {}", function))}, {"ok", json::Value(false)}}));
  }
}

}  // namespace abi

namespace {
// {"error":<message>,"ok":false}, status 1.
int32_t error_text(const char* message, uint8_t** out, size_t* out_len) {
  return abi::deliver({1, abi::json_result(json::Value(json::Object{{"error", json::Value(message)}}), false)}, out,
                      out_len);
}
}  // namespace

#define QM_NOT_BUILT(name) not_built(handle, #name, out, out_len)
#define QM_NOT_BUILT_FREE(name) not_built_free(#name, out, out_len)

extern "C" {

// Scenes, page meshes, text rasters, PDF
int32_t qm_zudadava_scene(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_scene);
}
int32_t qm_zudadava_scene_refresh(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_scene_refresh);
}
int32_t qm_zudadava_scene_refresh_wait(QmZudadavaHandle* handle, bool, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_scene_refresh_wait);
}
int32_t qm_zudadava_scene_refresh_window(QmZudadavaHandle* handle, size_t, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_scene_refresh_window);
}
int32_t qm_zudadava_page_mesh(QmZudadavaHandle* handle, const uint8_t*, size_t, size_t, uint32_t, uint8_t** out,
                              size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_page_mesh);
}
int32_t qm_zudadava_page_text_raster(QmZudadavaHandle* handle, const uint8_t*, size_t, size_t, uint32_t,
                                     uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_page_text_raster);
}
int32_t qm_zudadava_pdf(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_pdf);
}

// Document reads and loads
int32_t qm_zudadava_snapshot(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_snapshot);
}
int32_t qm_zudadava_copy(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_copy);
}
int32_t qm_zudadava_copy_passage(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_copy_passage);
}
int32_t qm_zudadava_export_bytes(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_export_bytes);
}
int32_t qm_zudadava_voice_entry_plan(QmZudadavaHandle* handle, const uint8_t*, size_t, const uint8_t*, size_t,
                                     uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_voice_entry_plan);
}

// Working stores and packages
int32_t qm_zudadava_open_package_working_store(QmZudadavaHandle* handle, const uint8_t*, size_t, const uint8_t*,
                                               size_t, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_open_package_working_store);
}
int32_t qm_zudadava_open_package_working_store_as_copy(QmZudadavaHandle* handle, const uint8_t*, size_t,
                                                       const uint8_t*, size_t, const uint8_t*, size_t, uint8_t** out,
                                                       size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_open_package_working_store_as_copy);
}
int32_t qm_zudadava_open_working_store(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                       size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_open_working_store);
}
int32_t qm_zudadava_open_working_store_copy(QmZudadavaHandle* handle, const uint8_t*, size_t, const uint8_t*, size_t,
                                            uint64_t, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_open_working_store_copy);
}
int32_t qm_zudadava_read_package(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_read_package);
}

// Deliveries
int32_t qm_zudadava_delivery_start(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                   size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_delivery_start);
}
int32_t qm_zudadava_delivery_poll(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_delivery_poll);
}

// Score alignment and the page turner: no follower or turner can be made
// yet, so the only one the step and update functions can meet is NULL.
int32_t qm_zudadava_audio_align_offline(const uint8_t*, size_t, const uint8_t*, size_t, uint8_t** out,
                                        size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_audio_align_offline);
}
int32_t qm_zudadava_audio_align_online_new(const uint8_t*, size_t, QmOnlineAligner** follower, double) {
  if (follower != nullptr) *follower = nullptr;
  return 1;
}
int32_t qm_zudadava_audio_align_online_step(QmOnlineAligner* follower, const float*, uint8_t** out, size_t* out_len,
                                            double, float) {
  if (follower == nullptr) return error_text("null handle", out, out_len);
  return error_text("qm_zudadava_audio_align_online_step is not built yet", out, out_len);
}
void qm_zudadava_audio_align_online_free(QmOnlineAligner*) {}
int32_t qm_zudadava_page_turner_new(const uint8_t*, size_t, const uint8_t*, size_t, QmPageTurner** turner, double) {
  if (turner != nullptr) *turner = nullptr;
  return 1;
}
int32_t qm_zudadava_page_turner_update(QmPageTurner* turner, const uint8_t*, size_t, uint8_t** out, size_t* out_len,
                                       double) {
  if (turner == nullptr) return error_text("null handle", out, out_len);
  return error_text("qm_zudadava_page_turner_update is not built yet", out, out_len);
}
void qm_zudadava_page_turner_free(QmPageTurner*) {}

// Microphone ideas, pitch, piano notes, recording review, take my seat
int32_t qm_zudadava_audio_idea_plan(QmZudadavaHandle* handle, const float*, size_t, uint32_t, const uint8_t*, size_t,
                                    uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_audio_idea_plan);
}
int32_t qm_zudadava_audio_idea_audition(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                        size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_audio_idea_audition);
}
int32_t qm_zudadava_audio_pitch_trace(const float*, size_t, uint32_t, uint8_t** out, size_t* out_len, double) {
  return QM_NOT_BUILT_FREE(qm_zudadava_audio_pitch_trace);
}
int32_t qm_zudadava_piano_notes(const float*, size_t, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_piano_notes);
}
int32_t qm_zudadava_recording_review(QmZudadavaHandle* handle, const float*, size_t, uint32_t, const uint8_t*, size_t,
                                     uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_recording_review);
}
int32_t qm_zudadava_take_my_seat_json(const uint8_t*, size_t, const float*, size_t, uint32_t, const uint8_t*, size_t,
                                      uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_take_my_seat_json);
}

// Playback plans, playhead, parametric rendering
int32_t qm_zudadava_playback_plan(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playback_plan);
}
int32_t qm_zudadava_playback_plan_direct(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playback_plan_direct);
}
int32_t qm_zudadava_playback_plan_for_layout(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                             size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playback_plan_for_layout);
}
int32_t qm_zudadava_playback_plan_from_measure(QmZudadavaHandle* handle, const uint8_t*, size_t, const uint8_t*,
                                               size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playback_plan_from_measure);
}
int32_t qm_zudadava_playback_plan_window(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                         size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playback_plan_window);
}
int32_t qm_zudadava_playback_wav(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playback_wav);
}
int32_t qm_zudadava_playhead_map(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playhead_map);
}
int32_t qm_zudadava_playhead_position(QmZudadavaHandle* handle, const uint8_t*, size_t, uint64_t, uint8_t** out,
                                      size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_playhead_position);
}
int32_t qm_zudadava_parametric_render_note(const uint8_t*, size_t, uint8_t, uint64_t, float, float, float,
                                           uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_parametric_render_note);
}
int32_t qm_zudadava_parametric_render_note_articulated(const uint8_t*, size_t, uint8_t, uint8_t, uint64_t, float,
                                                       float, float, float, float, float, uint8_t** out,
                                                       size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_parametric_render_note_articulated);
}
int32_t qm_zudadava_parametric_render_legato(const uint8_t*, size_t, uint8_t, uint8_t, uint64_t, float, float, float,
                                             float, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_parametric_render_legato);
}
int32_t qm_zudadava_parametric_render_phrase(const uint8_t*, size_t, const uint8_t*, const float*, const float*,
                                             const float*, const uint8_t*, size_t, float, float, float, uint64_t,
                                             uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_parametric_render_phrase);
}

// Interchange with NUL-terminated answers
char* qm_export_mei_json(const char*) { return not_built_cstring("qm_export_mei_json"); }
char* qm_import_mei_json(const char*) { return not_built_cstring("qm_import_mei_json"); }
char* qm_import_guitar_pro_json(const uint8_t*, size_t, const char*) {
  return not_built_cstring("qm_import_guitar_pro_json");
}
char* qm_proofread_against_source_json(const char*, const char*) {
  return not_built_cstring("qm_proofread_against_source_json");
}
char* qm_zudadava_proofread_against(QmZudadavaHandle*, QmZudadavaHandle*) {
  return not_built_cstring("qm_zudadava_proofread_against");
}
char* qm_collate_parts_json(QmZudadavaHandle**, size_t, int32_t) { return not_built_cstring("qm_collate_parts_json"); }
char* qm_realize_figured_bass_json(const char*, uint8_t, int32_t, int32_t) {
  return not_built_cstring("qm_realize_figured_bass_json");
}
char* qm_solve_fretboard_diagram_json(const char*, const char*, uint8_t) {
  return not_built_cstring("qm_solve_fretboard_diagram_json");
}

// Translations to MusicXML text
int32_t qm_zudadava_guitar_pro_musicxml(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_guitar_pro_musicxml);
}
int32_t qm_zudadava_mei_musicxml(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_mei_musicxml);
}
int32_t qm_zudadava_mscz_musicxml(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_mscz_musicxml);
}
int32_t qm_zudadava_musicxml_text(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_musicxml_text);
}

// Text entry, help, key bindings, explanations
int32_t qm_zudadava_inline_chord_check(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                       size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_inline_chord_check);
}
int32_t qm_zudadava_inline_chord_next(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                      size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_inline_chord_next);
}
int32_t qm_zudadava_inline_lyric_next(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                      size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_inline_lyric_next);
}
int32_t qm_zudadava_inline_text_next(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                     size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_inline_text_next);
}
int32_t qm_zudadava_chord_text_for_layout(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out,
                                          size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_chord_text_for_layout);
}
int32_t qm_zudadava_help_for(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_help_for);
}
int32_t qm_zudadava_keyset_reference(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_keyset_reference);
}
int32_t qm_zudadava_user_bindings(const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_user_bindings);
}
int32_t qm_zudadava_new_score_catalog(uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_new_score_catalog);
}
int32_t qm_zudadava_explain_change(QmZudadavaHandle* handle, const uint8_t*, size_t, uint8_t** out, size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_explain_change);
}
int32_t qm_zudadava_why_decision(QmZudadavaHandle* handle, const uint8_t*, size_t, uint64_t, uint8_t** out,
                                 size_t* out_len) {
  return QM_NOT_BUILT(qm_zudadava_why_decision);
}
int32_t qm_zudadava_ask_rerank(const uint8_t*, size_t, const uint8_t*, size_t, size_t, uint8_t** out,
                               size_t* out_len) {
  return QM_NOT_BUILT_FREE(qm_zudadava_ask_rerank);
}

}  // extern "C"
