// Loading the contract schema. Every command is validated and many handlers
// load the schema again per request, so the loaded schema is kept in one
// process-wide entry whose fast path costs a read lock, an environment
// comparison and one stat call. A file that was touched but not changed is
// recognised by its digest and not parsed again.

#include <openssl/sha.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <fmt/format.h>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "json/reader.h"
#include "paths/paths.h"
#include "paths/read_file.h"
#include "schema/canonical.h"
#include "schema/contract.h"
#include "schema/incremental.h"
#include "schema/walker.h"

namespace schema {

namespace {

struct Stamp {
  std::int64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t modified_s = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_s = 0;
  std::int64_t changed_ns = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

Stamp stamp_of(const struct stat& st) {
  return Stamp{static_cast<std::int64_t>(st.st_size), static_cast<std::uint64_t>(st.st_dev),
               static_cast<std::uint64_t>(st.st_ino),  static_cast<std::int64_t>(st.st_mtim.tv_sec),
               st.st_mtim.tv_nsec,                    static_cast<std::int64_t>(st.st_ctim.tv_sec),
               st.st_ctim.tv_nsec};
}

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

// The environment that decides the product directory. The source tree's
// place is fixed when the core is built, so only the variable counts here.
using EnvKey = std::optional<std::string>;

EnvKey env_key() {
  const char* v = std::getenv(paths::kProductDirVar);
  return v ? EnvKey(std::string(v)) : std::nullopt;
}

struct Entry {
  std::filesystem::path path;
  EnvKey env;
  ContractSchema schema;
  Stamp stamp;
  Digest digest{};
};

struct Memo {
  std::shared_mutex lock;
  std::optional<Entry> entry;
};

Memo& memo() {
  static Memo m;
  return m;
}

}  // namespace

ContractSchema::ContractSchema(json::Value root)
    : root_(std::make_shared<const json::Value>(std::move(root))), index_(build_index(*root_)) {}

ContractSchema::ContractSchema(std::shared_ptr<const json::Value> root)
    : root_(std::move(root)), index_(build_index(*root_)) {}

Check ContractSchema::walk(const json::Value& node, const json::Value& value, const json::Value* previous,
                           const Ptr& ptr, WalkStats* stats) const {
  return walk_indexed(index_.get(), *root_, node, value, previous, ptr, stats);
}

bool ContractSchema::same_schema(const ContractSchema& other) const { return same_root(root_, other.root_); }

std::expected<ContractSchema, std::string> ContractSchema::load() {
  Memo& m = memo();
  EnvKey env = env_key();
  {
    std::shared_lock read(m.lock);
    if (m.entry && m.entry->env == env) {
      struct stat st {};
      if (::stat(m.entry->path.c_str(), &st) == 0 && stamp_of(st) == m.entry->stamp)
        return m.entry->schema;
    }
  }

  std::filesystem::path path = paths::contract_schema_path();
  struct stat st {};
  auto text = paths::read_text_file(path, st);
  if (!text) return std::unexpected(fmt::format("failed to read {}: {}", path.string(), text.error().message));
  Stamp stamp = stamp_of(st);
  Digest digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text->data()), text->size(), digest.data());

  std::optional<ContractSchema> same_bytes;
  {
    std::shared_lock read(m.lock);
    if (m.entry && m.entry->path == path && m.entry->digest == digest) same_bytes = m.entry->schema;
  }
  if (same_bytes) {
    std::unique_lock write(m.lock);
    if (m.entry && m.entry->path == path && m.entry->digest == digest) {
      m.entry->env = env;
      m.entry->stamp = stamp;
    }
    return std::move(*same_bytes);
  }

  auto value = json::parse(*text);
  if (!value) return std::unexpected(fmt::format("invalid JSON {}: {}", path.string(), value.error().to_string()));
  ContractSchema schema(std::move(*value));
  {
    std::unique_lock write(m.lock);
    m.entry = Entry{path, std::move(env), schema, stamp, digest};
  }
  return schema;
}

std::expected<const json::Value*, SchemaError> ContractSchema::def(std::string_view name) const {
  const json::Value* defs = root_->get("$defs");
  const json::Value* node = defs ? defs->get(name) : nullptr;
  if (!node) return std::unexpected(SchemaError{"", fmt::format("missing schema def {}", name)});
  return node;
}

Check ContractSchema::validate_def(std::string_view name, const json::Value& value) const {
  auto node = def(name);
  if (!node) return std::unexpected(std::move(node.error()));
  return walk(**node, value, nullptr, Ptr::root(""));
}

Check ContractSchema::validate_score_slice(const json::Value& value) const { return validate_def("score_slice", value); }

Check ContractSchema::validate_command_envelope(const json::Value& value) const {
  return validate_def("command_envelope", value);
}

Check IncrementalValidator::score_slice(const ContractSchema& schema, json::Value slice) {
  auto node = schema.def("score_slice");
  if (!node) return std::unexpected(std::move(node.error()));
  const bool same = slice_ && slice_->schema.same_schema(schema);
  const json::Value* previous = same ? &slice_->slice : nullptr;
  Check result = schema.walk(**node, slice, previous, Ptr::root(""), &stats_);
  // A failure keeps the last clean slice to compare the next one with.
  if (result) slice_ = CleanSlice{same ? slice_->schema : schema, std::move(slice)};
  return result;
}

void IncrementalValidator::forget() {
  slice_.reset();
  events_.reset();
}

}  // namespace schema
