// The rule of one ordinary tie: the two notes meet exactly, belong to one
// part and hold the same pitches.
#include <fmt/format.h>

#include "model/measure_clock.h"
#include "model/score_time.h"
#include "persist/tie_rules.h"

namespace persist {

namespace ties_detail {

std::string invalid_tie_message(std::string_view tie_id) {
  return fmt::format("tie {} must join adjacent equal pitches on one staff without branching", tie_id);
}

std::string missing_anchor_message(std::string_view tie_id) {
  return fmt::format("tie {} has a missing event anchor", tie_id);
}

std::expected<bool, std::string> tie_times(const model::Document& doc, const model::Event& from,
                                           const model::Event& to) {
  const auto from_time = model::time_at(doc, from.measure_id, from.offset);
  if (!from_time) return std::unexpected(fmt::format("invalid tie time for {}", from.id));
  const auto end = rational::Rational::checked_add(*from_time, from.duration);
  if (!end) return std::unexpected(std::string("tie time overflows"));
  const auto to_time = model::time_at(doc, to.measure_id, to.offset);
  if (!to_time) return std::unexpected(fmt::format("invalid tie time for {}", to.id));
  return *end == *to_time;
}

bool tie_pitches_valid(const model::Document& doc, TiePitches listed, const model::Event& from,
                       const model::Event& to) {
  if (listed) return !listed->empty() && held_pitches_match(*listed, from.pitches, to.pitches);
  return same_sounding_lists(from.pitches, to.pitches) && !kit_pieces_differ(doc, from, to.id);
}

PartIndex PartIndex::build(const model::Document& doc) {
  PartIndex index;
  index.voices.reserve(doc.voices.size());
  for (const auto& v : doc.voices) index.voices.try_emplace(v.id, &v);
  index.staffs.reserve(doc.staffs.size());
  for (const auto& s : doc.staffs) index.staffs.try_emplace(s.id, &s);
  return index;
}

const model::Staff* PartIndex::staff_of_voice(std::string_view voice_id) const {
  const auto v = voices.find(voice_id);
  if (v == voices.end()) return nullptr;
  const auto s = staffs.find(v->second->staff_id);
  return s == staffs.end() ? nullptr : s->second;
}

namespace {

template <class FindVoice, class FindStaff>
bool same_part_by(const model::Event& a, const model::Event& b, FindVoice&& find_voice, FindStaff&& find_staff) {
  if (a.voice_id == b.voice_id) return true;
  const model::Voice* va = find_voice(a.voice_id);
  const model::Voice* vb = find_voice(b.voice_id);
  if (!va || !vb) return false;
  if (va->staff_id == vb->staff_id) return true;
  const model::Staff* sa = find_staff(va->staff_id);
  const model::Staff* sb = find_staff(vb->staff_id);
  return sa && sb && sa->assignment_id == sb->assignment_id;
}

}  // namespace

bool same_part(const model::Document& doc, const model::Event& a, const model::Event& b) {
  const auto find_voice = [&](std::string_view id) -> const model::Voice* {
    if (const auto position = model::clock_voice_position(doc, id))
      return *position ? &doc.voices[**position] : nullptr;
    return doc.voice(id);
  };
  return same_part_by(a, b, find_voice, [&](std::string_view id) { return doc.staff(id); });
}

bool same_part(const PartIndex& index, const model::Event& a, const model::Event& b) {
  const auto find_voice = [&](std::string_view id) -> const model::Voice* {
    const auto it = index.voices.find(id);
    return it == index.voices.end() ? nullptr : it->second;
  };
  const auto find_staff = [&](std::string_view id) -> const model::Staff* {
    const auto it = index.staffs.find(id);
    return it == index.staffs.end() ? nullptr : it->second;
  };
  return same_part_by(a, b, find_voice, find_staff);
}

EventIndex index_events(const model::Document& doc) {
  EventIndex index;
  index.reserve(doc.events->size());
  for (const auto& e : *doc.events) index.try_emplace(e->id, &*e);
  return index;
}

}  // namespace ties_detail

std::expected<bool, std::string> check_tie(const model::Document& doc, std::string_view tie_id,
                                           const model::Event& from, const model::Event& to,
                                           const VoicePartMap* voice_parts) {
  if (!voice_parts)
    return ties_detail::check_tie_with(doc, tie_id, from, to, [&](const model::Event& a, const model::Event& b) {
      return ties_detail::same_part(doc, a, b);
    });
  // The map names each voice's part; voices it lacks belong to no part.
  return ties_detail::check_tie_with(doc, tie_id, from, to, [&](const model::Event& a, const model::Event& b) {
    if (a.voice_id == b.voice_id) return true;
    const auto pa = voice_parts->find(a.voice_id);
    const auto pb = voice_parts->find(b.voice_id);
    return pa != voice_parts->end() && pb != voice_parts->end() && pa->second == pb->second;
  });
}

}  // namespace persist
