#pragma once
// The save intent: the small journal beside a package in which a save
// records how far it got. Written whole through a temporary and a rename, so
// a reader sees the old text or the new one, never a mix.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "persist/storage_fs.h"

namespace persist {

// Compact JSON with the members in this order; read back, all eight are
// required, a repeated one is refused and other keys are ignored.
struct SaveIntent {
  std::string operation_id;
  std::string document_id;
  std::string source_generation_id;  // empty until known, and when the source has none
  std::string target_path;
  std::string stage_path;
  std::string generation_id;
  std::uint64_t revision = 0;
  std::string state;  // "writing", "prepared" or "committed"

  bool operator==(const SaveIntent&) const = default;
};

// A path as intent text: bytes that are not UTF-8 become U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The intent's compact JSON; "serialize save intent: {}" when a member is
// not text the JSON writer can take.
std::expected<std::string, std::string> save_intent_json(const SaveIntent& intent);

// Reads an intent's text: "invalid save intent: {reader's message}".
std::expected<SaveIntent, std::string> parse_save_intent(std::string_view text);

// Replaces the intent file as a whole: a fresh temporary beside it
// (intent + ".tmp-" + pid + "-" + n), written, forced unless scratch writes
// are on, renamed over the intent, then the folder forced.
std::expected<void, std::string> write_save_intent(const std::filesystem::path& intent_path, const SaveIntent& intent,
                                                   StorageFs& fs = real_fs());

}  // namespace persist
