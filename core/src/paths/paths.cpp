#include "paths/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <string_view>
#include <system_error>
#include <vector>

#include "json/reader.h"
#include "json/utf8.h"
#include "paths/read_file.h"

#ifndef QM_SOURCE_DIR
#define QM_SOURCE_DIR ""
#endif

namespace paths {

namespace fs = std::filesystem;

namespace {

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The ancestors of p, nearest first, p itself included.
template <class F>
std::optional<fs::path> search_up(const fs::path& start, F&& is_root) {
  fs::path d = start;
  while (true) {
    if (!d.empty() && is_root(d)) return d;
    fs::path parent = d.parent_path();
    if (parent == d || parent.empty()) return std::nullopt;
    d = std::move(parent);
  }
}

bool is_source_root(const fs::path& d) { return is_dir(d / "product") && is_dir(d / "core" / "src"); }

std::string_view trim(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<fs::path> current_exe() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

std::optional<fs::path> find_source_root(std::span<const fs::path> starts) {
  for (const fs::path& s : starts) {
    if (s.empty()) continue;
    if (auto root = search_up(s, is_source_root)) return root;
  }
  return std::nullopt;
}

fs::path source_root() {
  std::vector<fs::path> starts;
  // Raw bytes on purpose: a value that is not valid UTF-8 still counts here.
  if (const char* v = std::getenv(kProductDirVar)) starts.emplace_back(v);
  if (std::string_view(QM_SOURCE_DIR).size() > 0) starts.emplace_back(QM_SOURCE_DIR);
  if (auto exe = current_exe()) starts.push_back(std::move(*exe));
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec) starts.push_back(std::move(cwd));
  if (auto root = find_source_root(starts)) return *root;
  return fs::path(kSourceRootNotFound);
}

bool is_quillmark_plist(const fs::path& path) {
  auto text = read_text_file(path);
  if (!text) return false;
  std::string_view t = *text;
  constexpr std::string_view key = "<key>CFBundleIdentifier</key>";
  std::size_t at = t.find(key);
  if (at == std::string_view::npos) return false;
  std::string_view rest = t.substr(at + key.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n' ||
                           rest.front() == '\r' || rest.front() == '\f' || rest.front() == '\v'))
    rest.remove_prefix(1);
  constexpr std::string_view open = "<string>";
  if (!rest.starts_with(open)) return false;
  rest.remove_prefix(open.size());
  std::size_t close = rest.find("</string>");
  if (close == std::string_view::npos) return false;
  return trim(rest.substr(0, close)) == kBundleIdentifier;
}

std::optional<fs::path> bundle_resources_for(const fs::path& exe) {
  fs::path dir = exe.parent_path();
  if (dir.empty() || !is_dir(dir) || dir.filename() != "MacOS") return std::nullopt;
  fs::path contents = dir.parent_path();
  if (contents.empty() || contents == dir) return std::nullopt;
  fs::path resources = contents / "Resources";
  if (is_dir(resources / "Specification")) return resources;
  // Our own bundle without the folder: keep the path so reads fail inside it.
  if (is_quillmark_plist(contents / "Info.plist")) return resources;
  return std::nullopt;
}

std::optional<fs::path> bundle_resources() {
  auto exe = current_exe();
  if (!exe) return std::nullopt;
  return bundle_resources_for(*exe);
}

std::optional<fs::path> install_resources_for(const fs::path& exe) {
  fs::path dir = exe.parent_path();
  if (dir.empty()) return std::nullopt;
  fs::path share = dir / ".." / "share" / "quillmark";
  if (is_regular(share / kSchemaFileName)) return share.lexically_normal();
  return std::nullopt;
}

fs::path product_dir() {
  if (const char* v = std::getenv(kProductDirVar)) {
    std::string_view s(v);
    // Used unchanged: neither tested nor made absolute.
    if (json::is_valid_utf8(s)) return fs::path(std::string(s));
  }
  if (auto exe = current_exe()) {
    if (auto resources = bundle_resources_for(*exe)) return *resources / "Specification";
    if (auto share = install_resources_for(*exe)) return *share;
  }
  return source_root() / "product";
}

fs::path contract_schema_path() { return product_dir() / kSchemaFileName; }

fs::path fixtures_path() { return product_dir() / kFixturesFileName; }

std::expected<json::Value, json::Error> load_json(const fs::path& path) {
  auto text = read_text_file(path);
  if (!text)
    return std::unexpected(
        json::Error{fmt::format("failed to read {}: {}", path.string(), text.error().message), 0, 0, text.error().kind});
  auto value = json::parse(*text);
  if (!value)
    return std::unexpected(json::Error{fmt::format("invalid JSON {}: {}", path.string(), value.error().to_string()), 0,
                                       0, value.error().kind});
  return std::move(*value);
}

std::expected<json::Value, json::Error> load_schema_json() { return load_json(contract_schema_path()); }

std::expected<json::Value, json::Error> load_fixtures_json() { return load_json(fixtures_path()); }

}  // namespace paths
