#include "model/style_store.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "json/utf8.h"
#include "model/styles_json.h"
#include "records/api.h"

namespace style_store {
namespace {

thread_local std::optional<std::filesystem::path> override_dir;

// Directories named with "{pid}" are emptied the first time this process
// resolves them, so that each test process starts from an empty store.
std::filesystem::path fresh_pid_dir(std::string value) {
  const std::string pid = std::to_string(::getpid());
  for (std::size_t at = value.find("{pid}"); at != std::string::npos; at = value.find("{pid}", at + pid.size()))
    value.replace(at, 5, pid);
  std::filesystem::path dir(value);
  static std::mutex mutex;
  static std::set<std::filesystem::path> emptied;
  std::lock_guard lock(mutex);
  if (emptied.insert(dir).second) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return dir;
}

}  // namespace

std::expected<std::filesystem::path, std::string> store_path() {
  std::filesystem::path dir;
  if (override_dir) {
    dir = *override_dir;
  } else if (const char* env = std::getenv("QUILLMARK_STYLE_STORE_DIR"); env && json::is_valid_utf8(env)) {
    std::string value(env);
    dir = value.find("{pid}") != std::string::npos ? fresh_pid_dir(std::move(value)) : std::filesystem::path(value);
  } else if (const char* home = std::getenv("HOME")) {
    dir = std::filesystem::path(home) / "Library/Application Support/Quillmark";
  } else {
    return std::unexpected("HOME is unset, so the house-style store has no app-support directory");
  }
  return dir / "house_styles.json";
}

std::expected<std::vector<model::StyleRecord>, std::string> read_store() {
  auto path = store_path();
  if (!path) return std::unexpected(path.error());
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec) && !ec) return std::vector<model::StyleRecord>{};
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    const std::string why = ec ? ec.message() : std::generic_category().message(errno);
    return std::unexpected(fmt::format("cannot read the house-style store {}: {}", path->string(), why));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return std::unexpected(fmt::format("cannot read the house-style store {}: {}", path->string(),
                                       std::generic_category().message(errno)));
  }
  auto parsed = records::from_json<std::vector<model::StyleRecord>>(bytes);
  if (!parsed)
    return std::unexpected(
        fmt::format("the house-style store {} does not parse: {}", path->string(), parsed.error().to_string()));
  return std::move(*parsed);
}

std::vector<model::StyleRecord> records() {
  auto got = read_store();
  if (got) return std::move(*got);
  std::fputs(fmt::format("house-style store unavailable, new document seeds no house styles: {}\n", got.error()).c_str(),
             stderr);
  return {};
}

void set_store_dir_for_test(std::optional<std::filesystem::path> dir) { override_dir = std::move(dir); }

}  // namespace style_store
