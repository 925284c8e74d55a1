#include "abi/handle.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "json/writer.h"

namespace abi {

std::atomic<std::uint64_t> CONTENT_GENERATIONS{0};

std::uint64_t fresh_generation() { return CONTENT_GENERATIONS.fetch_add(1, std::memory_order_acq_rel) + 1; }

std::string json_result(json::Value value, bool ok) {
  if (value.is_object() && !value.as_object().contains("ok")) value.as_object().insert_or_assign("ok", ok);
  try {
    return json::to_compact(value);
  } catch (const std::exception&) {
    return R"({"ok":false})";
  }
}

Answer refusal(std::string_view code, std::string_view message, std::int32_t status) {
  json::Object error{{"code", json::Value(code)}, {"message", json::Value(message)}};
  json::Value value(json::Object{{"errors", json::Value(json::Array{json::Value(std::move(error))})}});
  return {status, json_result(std::move(value), false)};
}

char* qm_cstring_json(const json::Value& value) {
  std::string text;
  try {
    text = json::to_compact(value);
  } catch (const std::exception& e) {
    // The message goes in unescaped, as the callers have always read it.
    text = std::string(R"({"ok":false,"error":"json encode failed: )") + e.what() + "\"}";
  }
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

std::optional<std::string_view> caller_bytes(const std::uint8_t* pointer, std::size_t length) {
  if (pointer == nullptr) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(pointer), length);
}

namespace {
// Where an empty answer points: never NULL, never read, never freed.
std::uint8_t EMPTY_ANSWER = 0;
}  // namespace

std::int32_t deliver(const Answer& answer, std::uint8_t** out, std::size_t* out_len) {
  std::uint8_t* buffer = &EMPTY_ANSWER;
  std::size_t length = answer.bytes.size();
  if (length != 0) {
    buffer = static_cast<std::uint8_t*>(std::malloc(length));
    if (buffer == nullptr) {
      // Nothing can be handed out; an empty answer keeps the caller's free
      // from touching a wild pointer.
      buffer = &EMPTY_ANSWER;
      length = 0;
    } else {
      std::memcpy(buffer, answer.bytes.data(), length);
    }
  }
  if (out == nullptr && buffer != &EMPTY_ANSWER) {
    // Nobody could free it.
    std::free(buffer);
    buffer = &EMPTY_ANSWER;
  }
  if (out != nullptr) *out = buffer;
  if (out_len != nullptr) *out_len = length;
  return answer.status;
}

std::int32_t contain(QmZudadavaHandle* handle, std::uint8_t** out, std::size_t* out_len,
                     const std::function<Answer(QmZudadavaHandle&)>& body) {
  if (handle == nullptr) return deliver({1, std::string(kNullHandle)}, out, out_len);
  if (handle->poisoned.load(std::memory_order_seq_cst)) return deliver({-1, std::string(kPoisonedHandle)}, out, out_len);
  Answer answer;
  try {
    answer = body(*handle);
  } catch (...) {
    handle->poisoned.store(true, std::memory_order_seq_cst);
    answer = {-1, std::string(kInternalFault)};
  }
  return deliver(answer, out, out_len);
}

std::int32_t contain_free(std::uint8_t** out, std::size_t* out_len, std::string_view fault_text,
                          const std::function<Answer()>& body) {
  Answer answer;
  try {
    answer = body();
  } catch (...) {
    answer = {-1, std::string(fault_text)};
  }
  return deliver(answer, out, out_len);
}

std::shared_ptr<const model::Document> document_snapshot(QmZudadavaHandle& handle) {
  auto document = handle.document.take();
  return *document;
}

void release_working_store(const std::string&) {}

void forget_scene(QmZudadavaHandle& handle) {
  handle.content_generation.store(fresh_generation(), std::memory_order_release);
  // Window scene before the memo before the full job, as everywhere else.
  handle.window_scene.take()->reset();
  {
    auto memo = handle.scene_memo.take();
    memo->reset();
    handle.full_job.take()->reset();
  }
  handle.layout_scenes.take()->clear();
  handle.playhead_memo.take()->reset();
}

namespace testing {
namespace {
thread_local std::string ARMED;
}
void fail_next(std::string_view point) { ARMED = std::string(point); }
void clear() { ARMED.clear(); }
}  // namespace testing

void fault_point(std::string_view point) {
  if (!testing::ARMED.empty() && testing::ARMED == point) {
    testing::ARMED.clear();
    throw std::runtime_error("injected fault");
  }
}

}  // namespace abi
