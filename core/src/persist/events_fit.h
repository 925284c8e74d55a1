#pragma once
// The time rules of events: each event inside its bar, and no two events of
// one bar and voice sounding at once (graces take no time and never overlap).

#include <span>
#include <string>
#include <string_view>

#include "model/document.h"
#include "persist/check.h"
#include "persist/events_checked.h"

namespace persist {

// Both counts non-zero and a unit whose numerator and denominator are at least 1.
bool valid_tuplet_record(const model::Tuplet& t);

enum class BarFit { fits, overflows, exceeds };

// offset + score duration within the bar, offset not negative, written
// duration and bar duration positive.
BarFit bar_fit(const model::Event& e, const model::Measure& bar);

std::string time_overflows_message(std::string_view event_id);
std::string exceeds_bar_message(std::string_view event_id);
std::string overlap_message(std::string_view first_id, std::string_view second_id);

// Every event of the table in order; `keys` holds each event's bar and voice.
Check check_bar_fit(const model::Document& doc, std::span<const BarVoiceKey> keys);

// Non-grace events by (bar identity bytes, voice identity bytes, offset), each
// against the next of the same bar and voice.
Check check_voice_overlaps(const model::Document& doc, std::span<const BarVoiceKey> keys);

}  // namespace persist
