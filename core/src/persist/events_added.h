#pragma once
// The check of events an edit added, so that the events stage need not walk
// every event again: each added event in its bar, and the events of each bar
// and voice an added event joins in time order without overlap.

#include <cstddef>
#include <span>

#include "model/document.h"
#include "persist/events_bar_voice.h"
#include "persist/events_checked.h"

namespace persist {

// `added` are positions in the document's events table. `events_in` gives,
// for the bars and voices of the added events, how many events (graces
// included) the document holds there; the events around an added one in table
// order are taken as the whole bar and voice when they are that many, else
// the table is searched.
bool added_events_hold(const model::Document& doc, const BarVoiceIndex& index, std::span<const std::size_t> added,
                       const EventsPerBarVoice& events_in);

}  // namespace persist
