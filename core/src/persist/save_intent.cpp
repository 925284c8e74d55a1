#include "persist/save_intent.h"

#include <unistd.h>

#include <fmt/format.h>

#include "json/utf8.h"
#include "model/unicode_text.h"
#include "persist/durable_write.h"
#include "records/api.h"
#include "records/record.h"

template <>
struct records::Describe<persist::SaveIntent> {
  using T = persist::SaveIntent;
  static constexpr std::string_view name = "SaveIntent";
  static constexpr auto fields = std::tuple{records::field("operation_id", &T::operation_id),
                                            records::field("document_id", &T::document_id),
                                            records::field("source_generation_id", &T::source_generation_id),
                                            records::field("target_path", &T::target_path),
                                            records::field("stage_path", &T::stage_path),
                                            records::field("generation_id", &T::generation_id),
                                            records::field("revision", &T::revision),
                                            records::field("state", &T::state)};
};

namespace persist {

namespace {

constexpr int kTemporaryAttempts = 128;

}  // namespace

std::string path_text(const std::filesystem::path& path) {
  const std::string_view raw = path.native();
  if (json::is_valid_utf8(raw)) return std::string(raw);
  std::string out;
  out.reserve(raw.size() + 8);
  for (std::size_t at = 0; at < raw.size();) {
    const auto d = model::decode_at(raw, at);
    if (d.cp == 0xFFFD && d.length <= 1) {  // a malformed byte; a real U+FFFD is three
      json::append_utf8(out, 0xFFFD);
    } else {
      out.append(raw.substr(at, d.length));
    }
    at += d.length == 0 ? 1 : d.length;
  }
  return out;
}

std::expected<std::string, std::string> save_intent_json(const SaveIntent& intent) {
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"operation_id", &intent.operation_id}, {"document_id", &intent.document_id},
      {"source_generation_id", &intent.source_generation_id}, {"target_path", &intent.target_path},
      {"stage_path", &intent.stage_path}, {"generation_id", &intent.generation_id}, {"state", &intent.state}};
  for (const auto& [key, text] : texts) {
    if (!json::is_valid_utf8(*text))
      return std::unexpected(fmt::format("serialize save intent: {} is not valid UTF-8", key));
  }
  return records::to_json(intent);
}

std::expected<SaveIntent, std::string> parse_save_intent(std::string_view text) {
  auto v = records::from_json<SaveIntent>(text);
  if (!v) return std::unexpected(fmt::format("invalid save intent: {}", v.error().to_string()));
  return std::move(*v);
}

std::expected<void, std::string> write_save_intent(const std::filesystem::path& intent_path, const SaveIntent& intent,
                                                   StorageFs& fs) {
  auto text = save_intent_json(intent);
  if (!text) return std::unexpected(std::move(text.error()));

  const std::string prefix = sidecar(intent_path, fmt::format("tmp-{}-", ::getpid())).native();
  std::filesystem::path temporary;
  UniqueFd fd;
  for (int n = 0; n < kTemporaryAttempts && !fd.valid(); ++n) {
    temporary = fmt::format("{}{}", prefix, n);
    auto made = fs.create(temporary, StorageFs::Create::Exclusive, 0666);
    if (made) {
      fd = std::move(*made);
    } else if (made.error().kind != SysKind::AlreadyExists) {
      return std::unexpected(fmt::format("reserve save intent temporary: {}", made.error().to_string()));
    }
  }
  if (!fd.valid()) return std::unexpected(std::string("could not reserve save intent temporary"));

  // A failure before the rename leaves the old intent as it was and at most
  // this temporary beside it.
  if (auto w = fs.write_all(fd.get(), *text); !w)
    return std::unexpected(fmt::format("write save intent: {}", w.error().to_string()));
  if (!SCRATCH_WRITES) {
    if (auto s = fs.force(fd.get()); !s)
      return std::unexpected(fmt::format("sync save intent: {}", s.error().to_string()));
  }
  fd.reset();
  if (auto r = fs.rename_entry(temporary, intent_path); !r)
    return std::unexpected(fmt::format("publish save intent: {}", r.error().to_string()));
  return sync_directory(parent_folder(intent_path), fs);
}

}  // namespace persist
