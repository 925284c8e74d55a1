#pragma once
// The core handle behind the C interface, the answers every exported
// function shares (fixed texts, statuses, exact-length buffers) and the frame
// that contains a fault inside one handle.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abi/locks.h"
#include "json/value.h"
#include "model/document.h"
#include "qm_zudadava.h"
#include "schema/contract.h"

namespace abi {

inline constexpr std::string_view kNullHandle = R"({"ok":false,"error":"null handle"})";
inline constexpr std::string_view kPoisonedHandle =
    R"({"ok":false,"errors":[{"code":"internal_fault","message":"poisoned handle"}]})";
inline constexpr std::string_view kInternalFault =
    R"({"ok":false,"errors":[{"code":"internal_fault","message":"core panic"}]})";
inline constexpr std::string_view kNullBuffer = R"({"error":"null buffer","ok":false})";

// What a body gives back: a status and the answer's bytes.
struct Answer {
  std::int32_t status = 0;
  std::string bytes;
};

// One queued event.
struct Notice {
  std::vector<std::string> ids;
  std::optional<std::string> task_id;
  std::string kind;
  std::uint64_t sequence = 0;
  std::uint64_t revision = 0;
};

// Chord-symbol realisations kept for dispatch; nothing is cached until the
// realisation code exists, so clearing has nothing to drop.
struct ChordRealizationCache {
  void clear() {}
};

// A memoised engraving of a layout and what the shell was shown before a
// change. Engraving through the interface does not exist yet: the slots stay
// empty and a before side is the shared document alone.
struct Rendered {};
struct Scene {};
struct PlayheadMap {};
struct BeforeSide {
  std::shared_ptr<const Rendered> rendered;
  std::shared_ptr<const model::Document> document;
};
struct SceneMemo {
  std::string document_id;
  std::uint64_t revision = 0;
  std::shared_ptr<const Rendered> rendered;
};
struct LayoutScene {
  std::string document_id;
  std::uint64_t revision = 0;
  std::string layout_id;
  bool galley = false;
  std::shared_ptr<const Scene> scene;
};
struct PlayheadMemo {
  std::string json;
  std::shared_ptr<const PlayheadMap> map;
};
struct WindowScene {
  std::string document_id;
  std::uint64_t revision = 0;
  std::pair<std::size_t, std::size_t> pages;
  std::shared_ptr<const Scene> scene;
};
struct FullJob {
  std::string document_id;
  std::uint64_t revision = 0;
};
struct DeliveryJob {};

struct AuditionSlot {
  enum class State { Idle, Armed, Done, Ready };
  struct Value {
    State state = State::Idle;
    std::string ready;
  };
  Guarded<Value> slot;
  std::condition_variable changed;
};

// The commit a published dispatch left owed; runs once.
struct OwedCommit {
  std::function<Answer()> run;
};

// Process-wide: every fresh value is unique across handles; the first is 1.
extern std::atomic<std::uint64_t> CONTENT_GENERATIONS;
std::uint64_t fresh_generation();

}  // namespace abi

struct QmZudadavaHandle {
  std::shared_ptr<const schema::ContractSchema> schema;
  abi::Guarded<std::shared_ptr<model::Document>> document;
  abi::Guarded<abi::ChordRealizationCache> chord_realizations;
  abi::Guarded<std::optional<std::string>> store_path;
  abi::Guarded<std::vector<abi::Notice>> events;
  std::atomic<std::uint64_t> event_sequence{0};
  abi::Guarded<std::optional<abi::SceneMemo>> scene_memo;
  abi::Guarded<std::vector<abi::LayoutScene>> layout_scenes;
  abi::Guarded<std::optional<abi::PlayheadMemo>> playhead_memo;
  abi::Guarded<std::optional<abi::BeforeSide>> pending_before;
  abi::Guarded<std::optional<abi::WindowScene>> window_scene;
  abi::Guarded<std::optional<abi::FullJob>> full_job;
  abi::Guarded<std::optional<abi::BeforeSide>> owed_before;
  abi::Guarded<std::optional<abi::DeliveryJob>> delivery_job;
  std::shared_ptr<abi::AuditionSlot> audition = std::make_shared<abi::AuditionSlot>();
  std::atomic<std::uint64_t> content_generation{0};
  abi::Guarded<std::optional<abi::OwedCommit>> owed_commit;
  std::atomic<bool> poisoned{false};
};

namespace abi {

// The value with an `ok` member added when it is an object without one,
// written compactly; "{"ok":false}" when it cannot be written.
std::string json_result(json::Value value, bool ok);
// Status 1 with the `errors` refusal of one code and message.
Answer refusal(std::string_view code, std::string_view message, std::int32_t status = 1);

// A NUL-terminated copy of the value's text, for qm_free_string.
char* qm_cstring_json(const json::Value& value);

// A borrowed input, or the null-buffer answer.
std::optional<std::string_view> caller_bytes(const std::uint8_t* pointer, std::size_t length);
inline Answer null_buffer() { return {1, std::string(kNullBuffer)}; }

// Copies the answer into an exact-length buffer and writes the slots that
// are given. Returns the status.
std::int32_t deliver(const Answer& answer, std::uint8_t** out, std::size_t* out_len);

// The frame of a per-document function: NULL handle, poisoned handle, the
// body with every fault caught (a fault poisons the handle), then the answer.
std::int32_t contain(QmZudadavaHandle* handle, std::uint8_t** out, std::size_t* out_len,
                     const std::function<Answer(QmZudadavaHandle&)>& body);
// The frame of a function without a handle: a fault answers `fault_text`.
std::int32_t contain_free(std::uint8_t** out, std::size_t* out_len, std::string_view fault_text,
                          const std::function<Answer()>& body);

// The handle's current document, shared; the document lock is held only
// while the reference is taken.
std::shared_ptr<const model::Document> document_snapshot(QmZudadavaHandle& handle);

// Checkpoints and closes a bound working store. Nothing binds a store
// through the interface yet, so nothing is held open to release.
void release_working_store(const std::string& path);

// Forgets every memoised scene and takes a fresh content generation.
void forget_scene(QmZudadavaHandle& handle);

// Fault injection for tests: the next time this thread passes the named
// point, it throws.
namespace testing {
void fail_next(std::string_view point);
void clear();
}  // namespace testing
void fault_point(std::string_view point);

}  // namespace abi
