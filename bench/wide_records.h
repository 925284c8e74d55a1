#pragma once
// Synthetic records the size of the largest the core declares (177 fields,
// as the score document) and of a typical large one (30 fields), with
// document-like keys and a mix of value kinds. Generated once; keep as is.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace bench {

struct Wide177 {
  std::string chord_voice{};
  std::int64_t spacing_mix_width{};
  bool margin_measure_scale{};
  double digest_origin_height_cue{};
  std::vector<std::string> policy_height{};
  std::optional<std::int32_t> visible_left{};
  rational::Rational right{};
  std::uint32_t channel_width_slur{};
  std::string origin_tie_scope{};
  std::int64_t source_height_offset{};
  bool index_cue_bottom{};
  double token{};
  std::vector<std::string> label_cue{};
  std::optional<std::int32_t> font_mix{};
  rational::Rational offset_bottom_spacing{};
  std::uint32_t composer_origin_source_tie{};
  std::string group_voice{};
  std::int64_t mix_slur{};
  bool beam_channel{};
  double page{};
  std::vector<std::string> scope{};
  std::optional<std::int32_t> hidden_digest_token{};
  rational::Rational engine_beam{};
  std::uint32_t sound_system_top{};
  std::string lyric_voice_digest{};
  std::int64_t engine_beam_chord_system{};
  bool right_scale_ending{};
  double profile_key{};
  std::vector<std::string> beam_offset_barline_profile{};
  std::optional<std::int32_t> tempo_beam_page{};
  rational::Rational clef_engine{};
  std::uint32_t digest_staff{};
  std::string text_detail_size_policy{};
  std::int64_t profile{};
  bool part_tie_margin{};
  double instrument_score_detail{};
  std::vector<std::string> part_left_spacing{};
  std::optional<std::int32_t> group_hidden{};
  rational::Rational revision_group_digest_clef{};
  std::uint32_t label_ending{};
  std::string staff_layout_offset{};
  std::int64_t tie_repeat_lyric{};
  bool digest_text{};
  double ending_size_offset{};
  std::vector<std::string> hidden_layout_policy{};
  std::optional<std::int32_t> visible_top_tie_score{};
  rational::Rational cue_clef_spacing{};
  std::uint32_t revision{};
  std::string sound_token_part{};
  std::int64_t detail_score_label_layout{};
  bool width_offset{};
  double height{};
  std::vector<std::string> break_mode{};
  std::optional<std::int32_t> page_revision{};
  rational::Rational font_clef_height{};
  std::uint32_t system_mix{};
  std::string cue_right_size{};
  std::int64_t clef_slur_spacing{};
  bool offset{};
  double voice{};
  std::vector<std::string> barline{};
  std::optional<std::int32_t> hidden{};
  rational::Rational label_source_right{};
  std::uint32_t left_rest{};
  std::string voice_scope{};
  std::int64_t voice_visible_top{};
  bool layout_slur_note{};
  double composer_token_measure{};
  std::vector<std::string> top_token_cue{};
  std::optional<std::int32_t> layout_width{};
  rational::Rational player_count{};
  std::uint32_t engine_instrument_mode{};
  std::string instrument_slur_sound_cue{};
  std::int64_t style_group_break{};
  bool key_source{};
  double visible_mix{};
  std::vector<std::string> bottom_scope{};
  std::optional<std::int32_t> slur_label_source{};
  rational::Rational digest_width_mix{};
  std::uint32_t beam_left{};
  std::string system_revision_staff{};
  std::int64_t style_score{};
  bool detail_player{};
  double count_lyric_repeat_width{};
  std::vector<std::string> width_size_visible{};
  std::optional<std::int32_t> repeat_page_label{};
  rational::Rational instrument_token_source{};
  std::uint32_t profile_visible{};
  std::string source_barline_key{};
  std::int64_t left_cue{};
  bool count{};
  double title_instrument_channel_hidden{};
  std::vector<std::string> title_system_ending{};
  std::optional<std::int32_t> composer_group_right{};
  rational::Rational instrument_scope{};
  std::uint32_t index{};
  std::string margin_ending_profile{};
  std::int64_t sound_score_width{};
  bool channel_lyric{};
  double part_tie{};
  std::vector<std::string> chord{};
  std::optional<std::int32_t> lyric_system_staff{};
  rational::Rational tie_detail_clef_spacing{};
  std::uint32_t group{};
  std::string instrument_source_player{};
  std::int64_t staff_size_scale{};
  bool system_tie{};
  double revision_mode{};
  std::vector<std::string> digest_composer{};
  std::optional<std::int32_t> size_profile{};
  rational::Rational measure_offset_index_text{};
  std::uint32_t cue{};
  std::string clef{};
  std::int64_t style_beam{};
  bool origin{};
  double title_margin_left{};
  std::vector<std::string> text_voice_rest{};
  std::optional<std::int32_t> profile_policy_offset_channel{};
  rational::Rational instrument{};
  std::uint32_t page_spacing_tempo{};
  std::string scope_barline_title_tempo{};
  std::int64_t bottom_title_count{};
  bool scope_hidden{};
  double group_symbol_scope{};
  std::vector<std::string> engine{};
  std::optional<std::int32_t> detail{};
  rational::Rational origin_composer{};
  std::uint32_t offset_height{};
  std::string channel_spacing{};
  std::int64_t height_size_tempo_spacing{};
  bool margin_label{};
  double chord_origin{};
  std::vector<std::string> player_page_revision{};
  std::optional<std::int32_t> note_origin_margin_barline{};
  rational::Rational instrument_origin{};
  std::uint32_t width_right_source_count{};
  std::string tie_margin{};
  std::int64_t font_scope_mode{};
  bool text_height_score{};
  double staff_hidden{};
  std::vector<std::string> slur_detail_left_measure{};
  std::optional<std::int32_t> digest_origin{};
  rational::Rational composer_cue_note{};
  std::uint32_t revision_title_channel_detail{};
  std::string visible_part_beam{};
  std::int64_t label_left{};
  bool right_chord{};
  double voice_system_clef_note{};
  std::vector<std::string> text{};
  std::optional<std::int32_t> font_margin{};
  rational::Rational width{};
  std::uint32_t cue_chord_policy_player{};
  std::string voice_cue_spacing{};
  std::int64_t measure_barline{};
  bool group_mode{};
  double chord_instrument_count{};
  std::vector<std::string> count_top_token{};
  std::optional<std::int32_t> spacing_profile_policy{};
  rational::Rational symbol_mode_offset{};
  std::uint32_t token_size{};
  std::string cue_beam_hidden{};
  std::int64_t break_title{};
  bool system_top_rest{};
  double margin_text_staff{};
  std::vector<std::string> engine_player_top{};
  std::optional<std::int32_t> style{};
  rational::Rational composer_font{};
  std::uint32_t cue_barline{};
  std::string mode{};
  std::int64_t composer_scope_width{};
  bool system_index_clef{};
  double break_detail{};
  std::vector<std::string> cue_bottom_style{};
  std::optional<std::int32_t> tie_cue_group{};
  rational::Rational text_tie{};
  std::uint32_t lyric_part{};
  std::string profile_measure_title{};
  friend bool operator==(const Wide177&, const Wide177&) = default;
};

inline Wide177 make_wide177() {
  Wide177 r;
  r.chord_voice = "chord_voice value 0";
  r.spacing_mix_width = -32081;
  r.margin_measure_scale = false;
  r.digest_origin_height_cue = 3.25;
  r.policy_height = {"a", "bc", "def"};
  r.visible_left = 5;
  r.right = {7, 8};
  r.channel_width_slur = 21;
  r.origin_tie_scope = "origin_tie_scope value 8";
  r.source_height_offset = 31271;
  r.index_cue_bottom = false;
  r.token = 11.25;
  r.label_cue = {};
  r.font_mix = 13;
  r.offset_bottom_spacing = {4, 2};
  r.composer_origin_source_tie = 45;
  r.group_voice = "group_voice value 16";
  r.mix_slur = 94623;
  r.beam_channel = false;
  r.page = 19.25;
  r.scope = {"a", "bc", "def"};
  r.hidden_digest_token = 21;
  r.engine_beam = {1, 3};
  r.sound_system_top = 69;
  r.lyric_voice_digest = "lyric_voice_digest value 24";
  r.engine_beam_chord_system = 157975;
  r.right_scale_ending = false;
  r.profile_key = 27.25;
  r.beam_offset_barline_profile = {"a", "bc", "def"};
  r.tempo_beam_page = 29;
  r.clef_engine = {9, 4};
  r.digest_staff = 93;
  r.text_detail_size_policy = "text_detail_size_policy value 32";
  r.profile = 221327;
  r.part_tie_margin = false;
  r.instrument_score_detail = 35.25;
  r.part_left_spacing = {};
  r.group_hidden = 37;
  r.revision_group_digest_clef = {6, 5};
  r.label_ending = 117;
  r.staff_layout_offset = "staff_layout_offset value 40";
  r.tie_repeat_lyric = 284679;
  r.digest_text = false;
  r.ending_size_offset = 43.25;
  r.hidden_layout_policy = {"a", "bc", "def"};
  r.visible_top_tie_score = 45;
  r.cue_clef_spacing = {3, 6};
  r.revision = 141;
  r.sound_token_part = "sound_token_part value 48";
  r.detail_score_label_layout = 348031;
  r.width_offset = false;
  r.height = 51.25;
  r.break_mode = {"a", "bc", "def"};
  r.page_revision = 53;
  r.font_clef_height = {11, 7};
  r.system_mix = 165;
  r.cue_right_size = "cue_right_size value 56";
  r.clef_slur_spacing = 411383;
  r.offset = false;
  r.voice = 59.25;
  r.barline = {};
  r.hidden = 61;
  r.label_source_right = {8, 8};
  r.left_rest = 189;
  r.voice_scope = "voice_scope value 64";
  r.voice_visible_top = 474735;
  r.layout_slur_note = false;
  r.composer_token_measure = 67.25;
  r.top_token_cue = {"a", "bc", "def"};
  r.layout_width = 69;
  r.player_count = {5, 2};
  r.engine_instrument_mode = 213;
  r.instrument_slur_sound_cue = "instrument_slur_sound_cue value 72";
  r.style_group_break = 538087;
  r.key_source = false;
  r.visible_mix = 75.25;
  r.bottom_scope = {"a", "bc", "def"};
  r.slur_label_source = 77;
  r.digest_width_mix = {2, 3};
  r.beam_left = 237;
  r.system_revision_staff = "system_revision_staff value 80";
  r.style_score = 601439;
  r.detail_player = false;
  r.count_lyric_repeat_width = 83.25;
  r.width_size_visible = {};
  r.repeat_page_label = 85;
  r.instrument_token_source = {10, 4};
  r.profile_visible = 261;
  r.source_barline_key = "source_barline_key value 88";
  r.left_cue = 664791;
  r.count = false;
  r.title_instrument_channel_hidden = 91.25;
  r.title_system_ending = {"a", "bc", "def"};
  r.composer_group_right = 93;
  r.instrument_scope = {7, 5};
  r.index = 285;
  r.margin_ending_profile = "margin_ending_profile value 96";
  r.sound_score_width = 728143;
  r.channel_lyric = false;
  r.part_tie = 99.25;
  r.chord = {"a", "bc", "def"};
  r.lyric_system_staff = 101;
  r.tie_detail_clef_spacing = {4, 6};
  r.group = 309;
  r.instrument_source_player = "instrument_source_player value 104";
  r.staff_size_scale = 791495;
  r.system_tie = false;
  r.revision_mode = 107.25;
  r.digest_composer = {};
  r.size_profile = 109;
  r.measure_offset_index_text = {1, 7};
  r.cue = 333;
  r.clef = "clef value 112";
  r.style_beam = 854847;
  r.origin = false;
  r.title_margin_left = 115.25;
  r.text_voice_rest = {"a", "bc", "def"};
  r.profile_policy_offset_channel = 117;
  r.instrument = {9, 8};
  r.page_spacing_tempo = 357;
  r.scope_barline_title_tempo = "scope_barline_title_tempo value 120";
  r.bottom_title_count = 918199;
  r.scope_hidden = false;
  r.group_symbol_scope = 123.25;
  r.engine = {"a", "bc", "def"};
  r.detail = 125;
  r.origin_composer = {6, 2};
  r.offset_height = 381;
  r.channel_spacing = "channel_spacing value 128";
  r.height_size_tempo_spacing = 981551;
  r.margin_label = false;
  r.chord_origin = 131.25;
  r.player_page_revision = {};
  r.note_origin_margin_barline = 133;
  r.instrument_origin = {3, 3};
  r.width_right_source_count = 405;
  r.tie_margin = "tie_margin value 136";
  r.font_scope_mode = 1044903;
  r.text_height_score = false;
  r.staff_hidden = 139.25;
  r.slur_detail_left_measure = {"a", "bc", "def"};
  r.digest_origin = 141;
  r.composer_cue_note = {11, 4};
  r.revision_title_channel_detail = 429;
  r.visible_part_beam = "visible_part_beam value 144";
  r.label_left = 1108255;
  r.right_chord = false;
  r.voice_system_clef_note = 147.25;
  r.text = {"a", "bc", "def"};
  r.font_margin = 149;
  r.width = {8, 5};
  r.cue_chord_policy_player = 453;
  r.voice_cue_spacing = "voice_cue_spacing value 152";
  r.measure_barline = 1171607;
  r.group_mode = false;
  r.chord_instrument_count = 155.25;
  r.count_top_token = {};
  r.spacing_profile_policy = 157;
  r.symbol_mode_offset = {5, 6};
  r.token_size = 477;
  r.cue_beam_hidden = "cue_beam_hidden value 160";
  r.break_title = 1234959;
  r.system_top_rest = false;
  r.margin_text_staff = 163.25;
  r.engine_player_top = {"a", "bc", "def"};
  r.style = 165;
  r.composer_font = {2, 7};
  r.cue_barline = 501;
  r.mode = "mode value 168";
  r.composer_scope_width = 1298311;
  r.system_index_clef = false;
  r.break_detail = 171.25;
  r.cue_bottom_style = {"a", "bc", "def"};
  r.tie_cue_group = 173;
  r.text_tie = {10, 8};
  r.lyric_part = 525;
  r.profile_measure_title = "profile_measure_title value 176";
  return r;
}

struct Wide30 {
  std::string clef_height_size{};
  std::int64_t clef{};
  bool engine{};
  double symbol_profile_chord_slur{};
  std::vector<std::string> origin_height{};
  std::optional<std::int32_t> style_slur_right{};
  rational::Rational lyric_voice{};
  std::uint32_t measure{};
  std::string instrument_layout_channel{};
  std::int64_t origin_policy{};
  bool title{};
  double width_group_spacing_hidden{};
  std::vector<std::string> layout{};
  std::optional<std::int32_t> height_engine{};
  rational::Rational label_offset_margin_channel{};
  std::uint32_t spacing_score{};
  std::string bottom_clef_barline{};
  std::int64_t height_detail_label{};
  bool lyric_profile_digest{};
  double policy_scale{};
  std::vector<std::string> group_channel_note{};
  std::optional<std::int32_t> digest_barline{};
  rational::Rational voice_offset_composer_engine{};
  std::uint32_t note_width_offset_engine{};
  std::string channel_player{};
  std::int64_t player_scale_font{};
  bool score_hidden_index{};
  double size_policy_bottom{};
  std::vector<std::string> source{};
  std::optional<std::int32_t> tempo_player_revision{};
  friend bool operator==(const Wide30&, const Wide30&) = default;
};

inline Wide30 make_wide30() {
  Wide30 r;
  r.clef_height_size = "clef_height_size value 0";
  r.clef = -32081;
  r.engine = false;
  r.symbol_profile_chord_slur = 3.25;
  r.origin_height = {"a", "bc", "def"};
  r.style_slur_right = 5;
  r.lyric_voice = {7, 8};
  r.measure = 21;
  r.instrument_layout_channel = "instrument_layout_channel value 8";
  r.origin_policy = 31271;
  r.title = false;
  r.width_group_spacing_hidden = 11.25;
  r.layout = {};
  r.height_engine = 13;
  r.label_offset_margin_channel = {4, 2};
  r.spacing_score = 45;
  r.bottom_clef_barline = "bottom_clef_barline value 16";
  r.height_detail_label = 94623;
  r.lyric_profile_digest = false;
  r.policy_scale = 19.25;
  r.group_channel_note = {"a", "bc", "def"};
  r.digest_barline = 21;
  r.voice_offset_composer_engine = {1, 3};
  r.note_width_offset_engine = 69;
  r.channel_player = "channel_player value 24";
  r.player_scale_font = 157975;
  r.score_hidden_index = false;
  r.size_policy_bottom = 27.25;
  r.source = {"a", "bc", "def"};
  r.tempo_player_revision = 29;
  return r;
}

}  // namespace bench

template <>
struct records::Describe<bench::Wide177> {
  using T = bench::Wide177;
  static constexpr std::string_view name = "Wide177";
  static constexpr auto fields = std::tuple{
      records::field("chord_voice", &T::chord_voice),
      records::field("spacing_mix_width", &T::spacing_mix_width),
      records::field("margin_measure_scale", &T::margin_measure_scale),
      records::field("digest_origin_height_cue", &T::digest_origin_height_cue),
      records::field("policy_height", &T::policy_height).defaulted().omit_empty(),
      records::field("visible_left", &T::visible_left).defaulted().omit_absent(),
      records::field("right", &T::right),
      records::field("channel_width_slur", &T::channel_width_slur),
      records::field("origin_tie_scope", &T::origin_tie_scope),
      records::field("source_height_offset", &T::source_height_offset),
      records::field("index_cue_bottom", &T::index_cue_bottom),
      records::field("token", &T::token),
      records::field("label_cue", &T::label_cue).defaulted().omit_empty(),
      records::field("font_mix", &T::font_mix).defaulted().omit_absent(),
      records::field("offset_bottom_spacing", &T::offset_bottom_spacing),
      records::field("composer_origin_source_tie", &T::composer_origin_source_tie),
      records::field("group_voice", &T::group_voice),
      records::field("mix_slur", &T::mix_slur),
      records::field("beam_channel", &T::beam_channel),
      records::field("page", &T::page),
      records::field("scope", &T::scope).defaulted().omit_empty(),
      records::field("hidden_digest_token", &T::hidden_digest_token).defaulted().omit_absent(),
      records::field("engine_beam", &T::engine_beam),
      records::field("sound_system_top", &T::sound_system_top),
      records::field("lyric_voice_digest", &T::lyric_voice_digest),
      records::field("engine_beam_chord_system", &T::engine_beam_chord_system),
      records::field("right_scale_ending", &T::right_scale_ending),
      records::field("profile_key", &T::profile_key),
      records::field("beam_offset_barline_profile", &T::beam_offset_barline_profile).defaulted().omit_empty(),
      records::field("tempo_beam_page", &T::tempo_beam_page).defaulted().omit_absent(),
      records::field("clef_engine", &T::clef_engine),
      records::field("digest_staff", &T::digest_staff),
      records::field("text_detail_size_policy", &T::text_detail_size_policy),
      records::field("profile", &T::profile),
      records::field("part_tie_margin", &T::part_tie_margin),
      records::field("instrument_score_detail", &T::instrument_score_detail),
      records::field("part_left_spacing", &T::part_left_spacing).defaulted().omit_empty(),
      records::field("group_hidden", &T::group_hidden).defaulted().omit_absent(),
      records::field("revision_group_digest_clef", &T::revision_group_digest_clef),
      records::field("label_ending", &T::label_ending),
      records::field("staff_layout_offset", &T::staff_layout_offset),
      records::field("tie_repeat_lyric", &T::tie_repeat_lyric),
      records::field("digest_text", &T::digest_text),
      records::field("ending_size_offset", &T::ending_size_offset),
      records::field("hidden_layout_policy", &T::hidden_layout_policy).defaulted().omit_empty(),
      records::field("visible_top_tie_score", &T::visible_top_tie_score).defaulted().omit_absent(),
      records::field("cue_clef_spacing", &T::cue_clef_spacing),
      records::field("revision", &T::revision),
      records::field("sound_token_part", &T::sound_token_part),
      records::field("detail_score_label_layout", &T::detail_score_label_layout),
      records::field("width_offset", &T::width_offset),
      records::field("height", &T::height),
      records::field("break_mode", &T::break_mode).defaulted().omit_empty(),
      records::field("page_revision", &T::page_revision).defaulted().omit_absent(),
      records::field("font_clef_height", &T::font_clef_height),
      records::field("system_mix", &T::system_mix),
      records::field("cue_right_size", &T::cue_right_size),
      records::field("clef_slur_spacing", &T::clef_slur_spacing),
      records::field("offset", &T::offset),
      records::field("voice", &T::voice),
      records::field("barline", &T::barline).defaulted().omit_empty(),
      records::field("hidden", &T::hidden).defaulted().omit_absent(),
      records::field("label_source_right", &T::label_source_right),
      records::field("left_rest", &T::left_rest),
      records::field("voice_scope", &T::voice_scope),
      records::field("voice_visible_top", &T::voice_visible_top),
      records::field("layout_slur_note", &T::layout_slur_note),
      records::field("composer_token_measure", &T::composer_token_measure),
      records::field("top_token_cue", &T::top_token_cue).defaulted().omit_empty(),
      records::field("layout_width", &T::layout_width).defaulted().omit_absent(),
      records::field("player_count", &T::player_count),
      records::field("engine_instrument_mode", &T::engine_instrument_mode),
      records::field("instrument_slur_sound_cue", &T::instrument_slur_sound_cue),
      records::field("style_group_break", &T::style_group_break),
      records::field("key_source", &T::key_source),
      records::field("visible_mix", &T::visible_mix),
      records::field("bottom_scope", &T::bottom_scope).defaulted().omit_empty(),
      records::field("slur_label_source", &T::slur_label_source).defaulted().omit_absent(),
      records::field("digest_width_mix", &T::digest_width_mix),
      records::field("beam_left", &T::beam_left),
      records::field("system_revision_staff", &T::system_revision_staff),
      records::field("style_score", &T::style_score),
      records::field("detail_player", &T::detail_player),
      records::field("count_lyric_repeat_width", &T::count_lyric_repeat_width),
      records::field("width_size_visible", &T::width_size_visible).defaulted().omit_empty(),
      records::field("repeat_page_label", &T::repeat_page_label).defaulted().omit_absent(),
      records::field("instrument_token_source", &T::instrument_token_source),
      records::field("profile_visible", &T::profile_visible),
      records::field("source_barline_key", &T::source_barline_key),
      records::field("left_cue", &T::left_cue),
      records::field("count", &T::count),
      records::field("title_instrument_channel_hidden", &T::title_instrument_channel_hidden),
      records::field("title_system_ending", &T::title_system_ending).defaulted().omit_empty(),
      records::field("composer_group_right", &T::composer_group_right).defaulted().omit_absent(),
      records::field("instrument_scope", &T::instrument_scope),
      records::field("index", &T::index),
      records::field("margin_ending_profile", &T::margin_ending_profile),
      records::field("sound_score_width", &T::sound_score_width),
      records::field("channel_lyric", &T::channel_lyric),
      records::field("part_tie", &T::part_tie),
      records::field("chord", &T::chord).defaulted().omit_empty(),
      records::field("lyric_system_staff", &T::lyric_system_staff).defaulted().omit_absent(),
      records::field("tie_detail_clef_spacing", &T::tie_detail_clef_spacing),
      records::field("group", &T::group),
      records::field("instrument_source_player", &T::instrument_source_player),
      records::field("staff_size_scale", &T::staff_size_scale),
      records::field("system_tie", &T::system_tie),
      records::field("revision_mode", &T::revision_mode),
      records::field("digest_composer", &T::digest_composer).defaulted().omit_empty(),
      records::field("size_profile", &T::size_profile).defaulted().omit_absent(),
      records::field("measure_offset_index_text", &T::measure_offset_index_text),
      records::field("cue", &T::cue),
      records::field("clef", &T::clef),
      records::field("style_beam", &T::style_beam),
      records::field("origin", &T::origin),
      records::field("title_margin_left", &T::title_margin_left),
      records::field("text_voice_rest", &T::text_voice_rest).defaulted().omit_empty(),
      records::field("profile_policy_offset_channel", &T::profile_policy_offset_channel).defaulted().omit_absent(),
      records::field("instrument", &T::instrument),
      records::field("page_spacing_tempo", &T::page_spacing_tempo),
      records::field("scope_barline_title_tempo", &T::scope_barline_title_tempo),
      records::field("bottom_title_count", &T::bottom_title_count),
      records::field("scope_hidden", &T::scope_hidden),
      records::field("group_symbol_scope", &T::group_symbol_scope),
      records::field("engine", &T::engine).defaulted().omit_empty(),
      records::field("detail", &T::detail).defaulted().omit_absent(),
      records::field("origin_composer", &T::origin_composer),
      records::field("offset_height", &T::offset_height),
      records::field("channel_spacing", &T::channel_spacing),
      records::field("height_size_tempo_spacing", &T::height_size_tempo_spacing),
      records::field("margin_label", &T::margin_label),
      records::field("chord_origin", &T::chord_origin),
      records::field("player_page_revision", &T::player_page_revision).defaulted().omit_empty(),
      records::field("note_origin_margin_barline", &T::note_origin_margin_barline).defaulted().omit_absent(),
      records::field("instrument_origin", &T::instrument_origin),
      records::field("width_right_source_count", &T::width_right_source_count),
      records::field("tie_margin", &T::tie_margin),
      records::field("font_scope_mode", &T::font_scope_mode),
      records::field("text_height_score", &T::text_height_score),
      records::field("staff_hidden", &T::staff_hidden),
      records::field("slur_detail_left_measure", &T::slur_detail_left_measure).defaulted().omit_empty(),
      records::field("digest_origin", &T::digest_origin).defaulted().omit_absent(),
      records::field("composer_cue_note", &T::composer_cue_note),
      records::field("revision_title_channel_detail", &T::revision_title_channel_detail),
      records::field("visible_part_beam", &T::visible_part_beam),
      records::field("label_left", &T::label_left),
      records::field("right_chord", &T::right_chord),
      records::field("voice_system_clef_note", &T::voice_system_clef_note),
      records::field("text", &T::text).defaulted().omit_empty(),
      records::field("font_margin", &T::font_margin).defaulted().omit_absent(),
      records::field("width", &T::width),
      records::field("cue_chord_policy_player", &T::cue_chord_policy_player),
      records::field("voice_cue_spacing", &T::voice_cue_spacing),
      records::field("measure_barline", &T::measure_barline),
      records::field("group_mode", &T::group_mode),
      records::field("chord_instrument_count", &T::chord_instrument_count),
      records::field("count_top_token", &T::count_top_token).defaulted().omit_empty(),
      records::field("spacing_profile_policy", &T::spacing_profile_policy).defaulted().omit_absent(),
      records::field("symbol_mode_offset", &T::symbol_mode_offset),
      records::field("token_size", &T::token_size),
      records::field("cue_beam_hidden", &T::cue_beam_hidden),
      records::field("break_title", &T::break_title),
      records::field("system_top_rest", &T::system_top_rest),
      records::field("margin_text_staff", &T::margin_text_staff),
      records::field("engine_player_top", &T::engine_player_top).defaulted().omit_empty(),
      records::field("style", &T::style).defaulted().omit_absent(),
      records::field("composer_font", &T::composer_font),
      records::field("cue_barline", &T::cue_barline),
      records::field("mode", &T::mode),
      records::field("composer_scope_width", &T::composer_scope_width),
      records::field("system_index_clef", &T::system_index_clef),
      records::field("break_detail", &T::break_detail),
      records::field("cue_bottom_style", &T::cue_bottom_style).defaulted().omit_empty(),
      records::field("tie_cue_group", &T::tie_cue_group).defaulted().omit_absent(),
      records::field("text_tie", &T::text_tie),
      records::field("lyric_part", &T::lyric_part),
      records::field("profile_measure_title", &T::profile_measure_title)};
};

template <>
struct records::Describe<bench::Wide30> {
  using T = bench::Wide30;
  static constexpr std::string_view name = "Wide30";
  static constexpr auto fields = std::tuple{
      records::field("clef_height_size", &T::clef_height_size),
      records::field("clef", &T::clef),
      records::field("engine", &T::engine),
      records::field("symbol_profile_chord_slur", &T::symbol_profile_chord_slur),
      records::field("origin_height", &T::origin_height).defaulted().omit_empty(),
      records::field("style_slur_right", &T::style_slur_right).defaulted().omit_absent(),
      records::field("lyric_voice", &T::lyric_voice),
      records::field("measure", &T::measure),
      records::field("instrument_layout_channel", &T::instrument_layout_channel),
      records::field("origin_policy", &T::origin_policy),
      records::field("title", &T::title),
      records::field("width_group_spacing_hidden", &T::width_group_spacing_hidden),
      records::field("layout", &T::layout).defaulted().omit_empty(),
      records::field("height_engine", &T::height_engine).defaulted().omit_absent(),
      records::field("label_offset_margin_channel", &T::label_offset_margin_channel),
      records::field("spacing_score", &T::spacing_score),
      records::field("bottom_clef_barline", &T::bottom_clef_barline),
      records::field("height_detail_label", &T::height_detail_label),
      records::field("lyric_profile_digest", &T::lyric_profile_digest),
      records::field("policy_scale", &T::policy_scale),
      records::field("group_channel_note", &T::group_channel_note).defaulted().omit_empty(),
      records::field("digest_barline", &T::digest_barline).defaulted().omit_absent(),
      records::field("voice_offset_composer_engine", &T::voice_offset_composer_engine),
      records::field("note_width_offset_engine", &T::note_width_offset_engine),
      records::field("channel_player", &T::channel_player),
      records::field("player_scale_font", &T::player_scale_font),
      records::field("score_hidden_index", &T::score_hidden_index),
      records::field("size_policy_bottom", &T::size_policy_bottom),
      records::field("source", &T::source).defaulted().omit_empty(),
      records::field("tempo_player_revision", &T::tempo_player_revision).defaulted().omit_absent()};
};

// Instantiated apart, in records.wide177_*.cpp and records.wide30.cpp.
QM_RECORD_EXTERN(bench::Wide177);
QM_RECORD_EXTERN(bench::Wide30);
