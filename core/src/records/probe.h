#pragma once
// Reading and writing a record named at run time, for tools that take the
// type from their command line and for the generic tests and fuzzing that run
// over every registered record. The framework supplies the entry shape and
// the generic steps; the modules that own record types list them.

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "records/api.h"
#include "records/content.h"

namespace records {

struct ProbeEntry {
  std::string_view name;
  // Reads the text as the record (tracking ignored keys when asked) and gives
  // its compact JSON, followed by one line per ignored key path; or the
  // reading message.
  std::expected<std::string, std::string> (*read_write)(std::string_view text, bool track_paths);
  // Empty when the readers agree on any text (see readers_disagree), else
  // what differs.
  std::string (*disagreement)(std::string_view text);
  // The compact JSON of a value-initialised record: an input every record
  // must read back.
  std::string (*default_text)();
};

template <class T>
std::expected<std::string, std::string> probe_read_write(std::string_view text, bool track_paths) {
  IgnoredKeySet ignored;
  auto v = track_paths ? from_json_tracked<T>(text, ignored) : from_json<T>(text);
  if (!v) return std::unexpected(v.error().to_string());
  std::string out = to_json(*v);
  for (const auto& p : ignored) {
    out += "\nignored ";
    out += p;
  }
  return out;
}

// The record read from a buffered copy of the whole text.
template <class T>
Result<T> from_content_text(std::string_view text) {
  json::Reader r(text);
  auto c = read_content(r);
  if (!c) return std::unexpected(c.error());
  if (auto e = r.end(); !e) return std::unexpected(e.error());
  return Codec<T>::read_tree(*c);
}

// What must hold for any text, whatever the record: the plain and the
// path-tracking reader give the same record or the same message; a text the
// plain reader takes is taken by the buffered reader too, with the same
// record (unless the buffered copy runs out of nesting budget, which the
// streaming reader does not spend on skipped values); where the value-tree
// reader also takes it, it gives the same record; and the record's text
// reads back to the same text. The readers may word a refusal differently
// (surplus values, an enumeration of the wrong kind), so messages are
// compared only between the two text modes. Empty when all hold.
template <class T>
std::string readers_disagree(std::string_view text) {
  auto show = [](const Result<T>& r) { return r ? to_json(*r) : "error: " + r.error().to_string(); };
  auto plain = from_json<T>(text);
  IgnoredKeySet ignored;
  auto tracked = from_json_tracked<T>(text, ignored);
  if (show(plain) != show(tracked)) return "plain " + show(plain) + " | tracked " + show(tracked);
  if (!plain) return {};
  const std::string written = to_json(*plain);
  auto buffered = from_content_text<T>(text);
  const bool out_of_budget = !buffered && buffered.error().message == "recursion limit exceeded";
  if (!out_of_budget && show(buffered) != written) return "plain " + written + " | buffered " + show(buffered);
  if (auto tree = json::parse(text); tree) {
    auto valued = from_value<T>(*tree);
    if (valued && to_json(*valued) != written) return "plain " + written + " | value tree " + show(valued);
  }
  auto again = from_json<T>(written);
  if (!again || to_json(*again) != written) return "written " + written + " | read back " + show(again);
  return {};
}

template <class T>
std::string probe_default_text() {
  return to_json(T{});
}

template <class T>
constexpr ProbeEntry probe_entry(std::string_view name) {
  return ProbeEntry{name, &probe_read_write<T>, &readers_disagree<T>, &probe_default_text<T>};
}

}  // namespace records
