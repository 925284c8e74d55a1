#include "model/ensemble_lookups.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "model/document.h"
#include "model/id_search.h"
#include "model/measure_clock.h"
#include "model/score_time.h"
#include "model/unicode_text.h"

namespace model {
namespace {

using rational::Rational;

// Voice id to the position of the assignment its staff names (none when the
// chain breaks).
using VoiceAssignments = FxHashMap<std::string, std::optional<std::size_t>>;

std::shared_ptr<const void> build_voice_assignments(const Document& doc) {
  FxHashMap<std::string_view, std::size_t> staffs;
  for (std::size_t i = 0; i < doc.staffs.size(); ++i) staffs.try_emplace(doc.staffs[i].id, i);
  FxHashMap<std::string_view, std::size_t> assignments;
  for (std::size_t i = 0; i < doc.assignments.size(); ++i) assignments.try_emplace(doc.assignments[i].id, i);
  auto out = std::make_shared<VoiceAssignments>();
  out->reserve(doc.voices.size());
  for (const auto& v : doc.voices) {
    std::optional<std::size_t> found;
    if (auto s = staffs.find(std::string_view(v.staff_id)); s != staffs.end()) {
      if (auto a = assignments.find(std::string_view(doc.staffs[s->second].assignment_id)); a != assignments.end())
        found = a->second;
    }
    out->try_emplace(v.id, found);
  }
  return out;
}

// Per assignment with instrument changes: their computable starts with table
// positions, sorted by (start, position).
struct ChangeStart {
  Rational start;
  std::size_t position;
};
using InstrumentChanges = FxHashMap<std::string, std::vector<ChangeStart>>;

std::optional<Rational> edge_time(const Document& doc, const Event& e, std::string_view edge) {
  if (edge == "start" || edge == "before") return time_at(doc, e.measure_id, e.offset);
  if (edge == "end" || edge == "after") {
    auto end = Rational::checked_add(e.offset, e.duration);
    if (!end) return std::nullopt;
    return time_at(doc, e.measure_id, *end);
  }
  return std::nullopt;
}

std::shared_ptr<const void> build_instrument_changes(const Document& doc) {
  // One pass over the events finds every anchor (first event with the id).
  FxHashMap<std::string_view, const Event*> anchors;
  for (const auto& t : doc.time_scoped_assignments) anchors.try_emplace(t.anchor.event_id, nullptr);
  for (const auto& e : *doc.events) {
    auto it = anchors.find(std::string_view(e->id));
    if (it != anchors.end() && !it->second) it->second = &*e;
  }
  auto out = std::make_shared<InstrumentChanges>();
  for (std::size_t i = 0; i < doc.time_scoped_assignments.size(); ++i) {
    const auto& t = doc.time_scoped_assignments[i];
    auto& list = (*out)[t.assignment_id];
    const Event* e = anchors.at(std::string_view(t.anchor.event_id));
    if (!e) continue;
    if (auto start = edge_time(doc, *e, t.anchor.edge)) list.push_back({*start, i});
  }
  for (auto& [id, list] : *out)
    std::stable_sort(list.begin(), list.end(), [](const ChangeStart& a, const ChangeStart& b) { return a.start < b.start; });
  return out;
}

const Instrument* instrument_from_clock(const Document& doc, const MeasureClock& clock, const Assignment& a,
                                        std::string_view measure_id, Rational offset) {
  const auto& table =
      slot_table<InstrumentChanges>(clock.instrument_table, [&] { return build_instrument_changes(doc); });
  auto it = table.find(std::string_view(a.id));
  if (it == table.end()) return &a.instrument;
  const auto t = time_at(doc, measure_id, offset);
  if (!t) return nullptr;
  const auto& list = it->second;
  auto after = std::upper_bound(list.begin(), list.end(), *t, [](Rational q, const ChangeStart& c) { return q < c.start; });
  if (after == list.begin()) return &a.instrument;
  return &doc.time_scoped_assignments[std::prev(after)->position].instrument;
}

constexpr std::array<std::string_view, 128> kGeneralMidiNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

}  // namespace

const Assignment* assignment(const Document& doc, std::string_view assignment_id) {
  if (auto answer = clock_assignment_position(doc, assignment_id)) {
    if (!*answer) return nullptr;
    return &doc.assignments[**answer];
  }
  return first_with_id(doc.assignments, assignment_id);
}

const Instrument* instrument_of(const Document& doc, const Assignment& a, std::string_view measure_id,
                                Rational offset) {
  if (doc.time_scoped_assignments.empty()) return &a.instrument;
  if (const MeasureClock* clock = installed_clock(doc)) return instrument_from_clock(doc, *clock, a, measure_id, offset);
  const bool changes = std::any_of(doc.time_scoped_assignments.begin(), doc.time_scoped_assignments.end(),
                                   [&](const TimeScopedAssignment& t) { return t.assignment_id == a.id; });
  if (!changes) return &a.instrument;
  const auto t = time_at(doc, measure_id, offset);
  if (!t) return nullptr;
  const TimeScopedAssignment* best = nullptr;
  Rational best_start{};
  for (const auto& change : doc.time_scoped_assignments) {
    if (change.assignment_id != a.id) continue;
    const auto start = anchor_time(doc, change.anchor);
    if (!start || *start > *t) continue;
    if (!best || *start >= best_start) {
      best = &change;
      best_start = *start;
    }
  }
  return best ? &best->instrument : &a.instrument;
}

const Instrument* instrument_at(const Document& doc, std::string_view assignment_id, std::string_view measure_id,
                                Rational offset) {
  const Assignment* a = assignment(doc, assignment_id);
  return a ? instrument_of(doc, *a, measure_id, offset) : nullptr;
}

const Assignment* assignment_for_event(const Document& doc, const Event& event) {
  if (const MeasureClock* clock = installed_clock(doc)) {
    const auto& table =
        slot_table<VoiceAssignments>(clock->event_assignment_table, [&] { return build_voice_assignments(doc); });
    auto it = table.find(std::string_view(event.voice_id));
    if (it == table.end() || !it->second) return nullptr;
    return &doc.assignments[*it->second];
  }
  const Voice* v = doc.voice(event.voice_id);
  if (!v) return nullptr;
  const Staff* s = doc.staff(v->staff_id);
  if (!s) return nullptr;
  return assignment(doc, s->assignment_id);
}

const Instrument* instrument_for_event(const Document& doc, const Event& event) {
  const Assignment* a = assignment_for_event(doc, event);
  return a ? instrument_of(doc, *a, event.measure_id, event.offset) : nullptr;
}

std::vector<std::string> events_for_assignment(const Document& doc, std::string_view assignment_id) {
  std::vector<std::string> out;
  for (const auto& e : *doc.events) {
    const Assignment* a = assignment_for_event(doc, *e);
    if (a && a->id == assignment_id) out.push_back(e->id);
  }
  return out;
}

std::optional<std::string_view> display_staff_id(const Document& doc, const Event& event) {
  for (const auto& c : doc.cross_staff)
    if (c.event_id == event.id) return std::string_view(c.staff_id);
  if (const Voice* v = doc.voice(event.voice_id)) return std::string_view(v->staff_id);
  return std::nullopt;
}

bool is_tacet(const Document& doc, std::string_view movement_id, std::string_view assignment_id) {
  return std::any_of(doc.tacet_marks.begin(), doc.tacet_marks.end(), [&](const TacetMark& t) {
    return t.movement_id == movement_id && t.assignment_id == assignment_id;
  });
}

bool projection_names_instrument(const Document& doc, const Projection& projection) {
  const Layout* l = first_with_id(doc.layouts, projection.layout_id);
  return !(l && l->kind == "part");
}

const Instrument* named_instrument(const Document& doc, std::string_view layout_id, std::string_view assignment_id) {
  for (const auto& p : doc.projections) {
    if (p.layout_id != layout_id || p.assignment_id != assignment_id) continue;
    if (projection_names_instrument(doc, p)) return &p.instrument;
  }
  const Assignment* a = assignment(doc, assignment_id);
  return a ? &a->instrument : nullptr;
}

std::string_view family_label(const Assignment& a, const std::vector<std::string>& hidden_part_names,
                              const std::vector<std::string>& hidden_part_abbreviations) {
  if (!lists_id(hidden_part_names, a.id)) return a.instrument.display_name;
  if (lists_id(hidden_part_abbreviations, a.id)) return {};
  return trim_unicode_space(a.instrument.short_name);
}

std::string_view family_label(const Document& doc, const Assignment& a) {
  return family_label(a, doc.hidden_part_names, doc.hidden_part_abbreviations);
}

std::string shown_part_label(const Document& doc, const Assignment& a, const ProgramOf& program_of) {
  if (!lists_id(doc.hidden_part_names, a.id)) return a.instrument.display_name;
  const std::string_view short_name = trim_unicode_space(a.instrument.short_name);
  if (!short_name.empty() && !lists_id(doc.hidden_part_abbreviations, a.id)) return std::string(short_name);
  const auto program = program_of ? program_of(a.instrument) : std::nullopt;
  if (!program) return {};
  return std::string(general_midi_program_name(*program));
}

std::string short_label(const Instrument& instrument, const RegisteredShortName& registered_short_name) {
  const std::string_view trimmed = trim_unicode_space(instrument.short_name);
  if (!trimmed.empty()) return std::string(trimmed);
  if (registered_short_name) {
    if (auto registered = registered_short_name(instrument.definition_id)) return *registered;
  }
  return instrument.display_name;
}

std::string printed_name(std::string_view text) {
  static constexpr std::string_view kFlat = "-flat", kSharp = "-sharp";
  static constexpr std::string_view kFlatSign = "\u266D", kSharpSign = "\u266F";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '-' || i == 0) {
      out.push_back(text[i++]);
      continue;
    }
    const char letter = text[i - 1];
    const bool starts_word =
        letter >= 'A' && letter <= 'G' && (i == 1 || !is_unicode_alphanumeric(decode_before(text, i - 1).cp));
    const std::string_view rest = text.substr(i);
    const std::string_view* suffix = rest.starts_with(kSharp) ? &kSharp : rest.starts_with(kFlat) ? &kFlat : nullptr;
    const bool ends_word = suffix && (i + suffix->size() == text.size() ||
                                      !is_unicode_alphanumeric(decode_at(text, i + suffix->size()).cp));
    if (starts_word && ends_word) {
      out += suffix == &kFlat ? kFlatSign : kSharpSign;
      i += suffix->size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string_view general_midi_program_name(std::uint32_t program) {
  return program < kGeneralMidiNames.size() ? kGeneralMidiNames[program] : std::string_view{};
}

}  // namespace model
