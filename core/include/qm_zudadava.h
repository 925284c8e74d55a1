/*
 * The notation core's C interface: the only road from the shell into the
 * core. Plain C, usable from C11 and C++.
 *
 * Inputs are borrowed (pointer, length) pairs. Answers come back through an
 * output buffer (a uint8_t ** slot and a size_t * slot, either may be NULL)
 * allocated with exactly the answer's length; free every non-empty one with
 * qm_zudadava_buffer_free(pointer, length). Texts returned as char * are
 * NUL-terminated and freed with qm_free_string.
 *
 * Status: 0 the call ran (its JSON may still say "ok":false), 1 refused before
 * it ran or its working-store commit failed, 2 a published dispatch left its
 * commit owed, -1 a fault was caught now or earlier on the same handle.
 */
#ifndef QM_ZUDADAVA_H
#define QM_ZUDADAVA_H

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library hides every other symbol; these are its whole surface. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

typedef struct QmZudadavaHandle QmZudadavaHandle;
typedef struct QmOnlineAligner QmOnlineAligner;
typedef struct QmPageTurner QmPageTurner;

/* Handle life, buffers and versions */
int32_t qm_zudadava_abi_version(void);
QmZudadavaHandle *qm_zudadava_open(void);
void qm_zudadava_close(QmZudadavaHandle *handle);
uint64_t qm_zudadava_content_generation(const QmZudadavaHandle *handle);
void qm_zudadava_buffer_free(uint8_t *ptr, size_t len);
void qm_free_string(char *text);

/* Events */
int32_t qm_zudadava_events_drain(QmZudadavaHandle *handle, uint64_t since, uint8_t **out, size_t *out_len);

/* Dispatch, audition and the command catalogue */
int32_t qm_zudadava_dispatch(QmZudadavaHandle *handle, const uint8_t *envelope, size_t envelope_len, uint8_t **out,
                             size_t *out_len);
int32_t qm_zudadava_dispatch_published(QmZudadavaHandle *handle, const uint8_t *envelope, size_t envelope_len,
                                       uint8_t **out, size_t *out_len);
int32_t qm_zudadava_dispatch_commit(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_audition_arm(QmZudadavaHandle *handle);
int32_t qm_zudadava_audition_wait(QmZudadavaHandle *handle, uint32_t timeout_ms, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_command_inventory(uint8_t **out, size_t *out_len);
int32_t qm_zudadava_declared_command_types(uint8_t **out, size_t *out_len);

/* Scenes, page meshes, text rasters and PDF */
int32_t qm_zudadava_scene(QmZudadavaHandle *handle, const uint8_t *layout_id, size_t layout_id_len, uint8_t **out,
                          size_t *out_len);
int32_t qm_zudadava_scene_refresh(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_scene_refresh_wait(QmZudadavaHandle *handle, bool block, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_scene_refresh_window(QmZudadavaHandle *handle, size_t first_page, size_t last_page, uint8_t **out,
                                         size_t *out_len);
int32_t qm_zudadava_page_mesh(QmZudadavaHandle *handle, const uint8_t *layout_id, size_t layout_id_len,
                              size_t page_index, uint32_t scale, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_page_text_raster(QmZudadavaHandle *handle, const uint8_t *layout_id, size_t layout_id_len,
                                     size_t page_index, uint32_t scale, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_pdf(QmZudadavaHandle *handle, const uint8_t *layout_id, size_t layout_id_len, uint8_t **out,
                        size_t *out_len);

/* Document reads and loads */
int32_t qm_zudadava_snapshot(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_load_slice(QmZudadavaHandle *handle, const uint8_t *slice, size_t slice_len, uint8_t **out,
                               size_t *out_len);
int32_t qm_zudadava_copy(QmZudadavaHandle *handle, const uint8_t *request, size_t request_len, uint8_t **out,
                         size_t *out_len);
int32_t qm_zudadava_copy_passage(QmZudadavaHandle *handle, const uint8_t *request, size_t request_len, uint8_t **out,
                                 size_t *out_len);
int32_t qm_zudadava_export_bytes(QmZudadavaHandle *handle, const uint8_t *request, size_t request_len, uint8_t **out,
                                 size_t *out_len);
int32_t qm_zudadava_voice_entry_plan(QmZudadavaHandle *handle, const uint8_t *transcript, size_t transcript_len,
                                     const uint8_t *request, size_t request_len, uint8_t **out, size_t *out_len);

/* Working stores and packages */
int32_t qm_zudadava_open_package_working_store(QmZudadavaHandle *handle, const uint8_t *package_path,
                                               size_t package_path_len, const uint8_t *expected_document_id,
                                               size_t expected_document_id_len, const uint8_t *store_path,
                                               size_t store_path_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_open_package_working_store_as_copy(QmZudadavaHandle *handle, const uint8_t *package_path,
                                                       size_t package_path_len, const uint8_t *new_document_id,
                                                       size_t new_document_id_len, const uint8_t *store_path,
                                                       size_t store_path_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_open_working_store(QmZudadavaHandle *handle, const uint8_t *store_path, size_t store_path_len,
                                       uint8_t **out, size_t *out_len);
int32_t qm_zudadava_open_working_store_copy(QmZudadavaHandle *handle, const uint8_t *source_path,
                                            size_t source_path_len, const uint8_t *expected_document_id,
                                            size_t expected_document_id_len, uint64_t expected_revision,
                                            const uint8_t *destination_path, size_t destination_path_len,
                                            uint8_t **out, size_t *out_len);
int32_t qm_zudadava_detach_working_store(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_read_package(QmZudadavaHandle *handle, const uint8_t *package_path, size_t package_path_len,
                                 uint8_t **out, size_t *out_len);

/* Deliveries */
int32_t qm_zudadava_delivery_start(QmZudadavaHandle *handle, const uint8_t *envelope, size_t envelope_len,
                                   uint8_t **out, size_t *out_len);
int32_t qm_zudadava_delivery_poll(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);

/* Score alignment and the page turner */
int32_t qm_zudadava_audio_align_offline(const uint8_t *document_json, size_t document_json_len,
                                        const uint8_t *frames_json, size_t frames_json_len, uint8_t **out,
                                        size_t *out_len);
int32_t qm_zudadava_audio_align_online_new(const uint8_t *document_json, size_t document_json_len,
                                           QmOnlineAligner **follower, double hop_seconds);
int32_t qm_zudadava_audio_align_online_step(QmOnlineAligner *follower, const float *chroma, uint8_t **out,
                                            size_t *out_len, double time_seconds, float onset_strength);
void qm_zudadava_audio_align_online_free(QmOnlineAligner *follower);
int32_t qm_zudadava_page_turner_new(const uint8_t *document_json, size_t document_json_len,
                                    const uint8_t *page_starts_json, size_t page_starts_json_len,
                                    QmPageTurner **turner, double lead_seconds);
int32_t qm_zudadava_page_turner_update(QmPageTurner *turner, const uint8_t *state_json, size_t state_json_len,
                                       uint8_t **out, size_t *out_len, double audio_time_seconds);
void qm_zudadava_page_turner_free(QmPageTurner *turner);

/* Microphone ideas, pitch, piano notes, recording review, take my seat */
int32_t qm_zudadava_audio_idea_plan(QmZudadavaHandle *handle, const float *samples, size_t sample_count,
                                    uint32_t sample_rate, const uint8_t *context_json, size_t context_json_len,
                                    uint8_t **out, size_t *out_len);
int32_t qm_zudadava_audio_idea_audition(QmZudadavaHandle *handle, const uint8_t *request, size_t request_len,
                                        uint8_t **out, size_t *out_len);
int32_t qm_zudadava_audio_pitch_trace(const float *samples, size_t sample_count, uint32_t sample_rate, uint8_t **out,
                                      size_t *out_len, double start_time_seconds);
int32_t qm_zudadava_piano_notes(const float *probabilities, size_t value_count, size_t frame_count, uint8_t **out,
                                size_t *out_len);
int32_t qm_zudadava_recording_review(QmZudadavaHandle *handle, const float *samples, size_t sample_count,
                                     uint32_t sample_rate, const uint8_t *take_audio_json, size_t take_audio_json_len,
                                     uint8_t **out, size_t *out_len);
int32_t qm_zudadava_take_my_seat_json(const uint8_t *document_json, size_t document_json_len, const float *samples,
                                      size_t sample_count, uint32_t sample_rate, const uint8_t *assignment_id,
                                      size_t assignment_id_len, uint8_t **out, size_t *out_len);

/* Playback plans, playhead and parametric rendering */
int32_t qm_zudadava_playback_plan(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playback_plan_direct(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playback_plan_for_layout(QmZudadavaHandle *handle, const uint8_t *layout_id, size_t layout_id_len,
                                             uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playback_plan_from_measure(QmZudadavaHandle *handle, const uint8_t *layout_id,
                                               size_t layout_id_len, const uint8_t *measure_id,
                                               size_t measure_id_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playback_plan_window(QmZudadavaHandle *handle, const uint8_t *request, size_t request_len,
                                         uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playback_wav(QmZudadavaHandle *handle, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playhead_map(QmZudadavaHandle *handle, const uint8_t *layout_id, size_t layout_id_len,
                                 uint8_t **out, size_t *out_len);
int32_t qm_zudadava_playhead_position(QmZudadavaHandle *handle, const uint8_t *map_json, size_t map_json_len,
                                      uint64_t time_us, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_parametric_render_note(const uint8_t *table_json, size_t table_json_len, uint8_t midi_key,
                                           uint64_t seed, float dynamic_start, float dynamic_end,
                                           float duration_seconds, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_parametric_render_note_articulated(const uint8_t *table_json, size_t table_json_len,
                                                       uint8_t midi_key, uint8_t articulation, uint64_t seed,
                                                       float dynamic_start, float dynamic_end,
                                                       float duration_seconds, float mute_amount,
                                                       float tremolo_rate_hz, float brightness_tilt, uint8_t **out,
                                                       size_t *out_len);
int32_t qm_zudadava_parametric_render_legato(const uint8_t *table_json, size_t table_json_len, uint8_t first_key,
                                             uint8_t second_key, uint64_t seed, float dynamic,
                                             float first_duration_seconds, float second_duration_seconds,
                                             float glide_seconds, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_parametric_render_phrase(const uint8_t *table_json, size_t table_json_len, const uint8_t *midi_keys,
                                             const float *start_dynamics, const float *end_dynamics,
                                             const float *durations_seconds, const uint8_t *articulations,
                                             size_t note_count, float glide_seconds, float mute_amount,
                                             float brightness_tilt, uint64_t seed, uint8_t **out, size_t *out_len);

/* Interchange with NUL-terminated answers (free with qm_free_string) */
char *qm_export_mei_json(const char *doc_json_utf8);
char *qm_import_mei_json(const char *mei_xml_utf8);
char *qm_import_guitar_pro_json(const uint8_t *bytes, size_t len, const char *filename_utf8);
char *qm_proofread_against_source_json(const char *source_doc_json_utf8, const char *current_doc_json_utf8);
char *qm_zudadava_proofread_against(QmZudadavaHandle *current, QmZudadavaHandle *source);
char *qm_collate_parts_json(QmZudadavaHandle **handles, size_t count, int32_t enabled);
char *qm_realize_figured_bass_json(const char *spec_utf8, uint8_t bass_midi, int32_t key_fifths, int32_t minor);
char *qm_solve_fretboard_diagram_json(const char *symbol_utf8, const char *instrument_utf8, uint8_t capo_fret);

/* Translations to MusicXML text */
int32_t qm_zudadava_guitar_pro_musicxml(const uint8_t *input, size_t input_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_mei_musicxml(const uint8_t *input, size_t input_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_mscz_musicxml(const uint8_t *input, size_t input_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_musicxml_text(const uint8_t *input, size_t input_len, uint8_t **out, size_t *out_len);

/* Text entry, help, key bindings, explanations */
int32_t qm_zudadava_inline_chord_check(QmZudadavaHandle *handle, const uint8_t *input, size_t input_len,
                                       uint8_t **out, size_t *out_len);
int32_t qm_zudadava_inline_chord_next(QmZudadavaHandle *handle, const uint8_t *input, size_t input_len, uint8_t **out,
                                      size_t *out_len);
int32_t qm_zudadava_inline_lyric_next(QmZudadavaHandle *handle, const uint8_t *input, size_t input_len, uint8_t **out,
                                      size_t *out_len);
int32_t qm_zudadava_inline_text_next(QmZudadavaHandle *handle, const uint8_t *input, size_t input_len, uint8_t **out,
                                     size_t *out_len);
int32_t qm_zudadava_chord_text_for_layout(QmZudadavaHandle *handle, const uint8_t *input, size_t input_len,
                                          uint8_t **out, size_t *out_len);
int32_t qm_zudadava_help_for(const uint8_t *control_id, size_t control_id_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_keyset_reference(const uint8_t *keyset_id, size_t keyset_id_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_user_bindings(const uint8_t *request, size_t request_len, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_new_score_catalog(uint8_t **out, size_t *out_len);
int32_t qm_zudadava_explain_change(QmZudadavaHandle *handle, const uint8_t *command_id, size_t command_id_len,
                                   uint8_t **out, size_t *out_len);
int32_t qm_zudadava_why_decision(QmZudadavaHandle *handle, const uint8_t *target_json, size_t target_json_len,
                                 uint64_t revision, uint8_t **out, size_t *out_len);
int32_t qm_zudadava_ask_rerank(const uint8_t *model_json, size_t model_json_len, const uint8_t *query,
                               size_t query_len, size_t top_count, uint8_t **out, size_t *out_len);

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif /* QM_ZUDADAVA_H */
