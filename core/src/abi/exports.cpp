// The exported functions whose work exists: handle life, buffers, events,
// dispatch, the audition slot and the command catalogue.

#include <cstdlib>
#include <utility>
#include <fmt/format.h>

#include "abi/dispatch.h"
#include "abi/events.h"
#include "abi/handle.h"
#include "abi/load_slice.h"
#include "abi/not_built.h"
#include "command/vocabulary.h"

using abi::Answer;

extern "C" {

int32_t qm_zudadava_abi_version(void) { return 1; }

QmZudadavaHandle* qm_zudadava_open(void) {
  try {
    auto schema = schema::ContractSchema::load();
    if (!schema) return nullptr;
    auto* handle = new QmZudadavaHandle();
    handle->schema = std::make_shared<const schema::ContractSchema>(std::move(*schema));
    *handle->document.take() = std::make_shared<model::Document>(model::Document::make("untitled"));
    handle->content_generation.store(abi::fresh_generation(), std::memory_order_release);
    return handle;
  } catch (...) {
    return nullptr;
  }
}

void qm_zudadava_close(QmZudadavaHandle* handle) {
  if (handle == nullptr) return;
  {
    auto path = handle->store_path.take(abi::OnPoison::Ignore);
    if (*path) abi::release_working_store(std::string(**path));
    path->reset();
  }
  delete handle;
}

uint64_t qm_zudadava_content_generation(const QmZudadavaHandle* handle) {
  if (handle == nullptr) return 0;
  return handle->content_generation.load(std::memory_order_acquire);
}

void qm_zudadava_buffer_free(uint8_t* ptr, size_t len) {
  if (ptr != nullptr && len != 0) std::free(ptr);
}

void qm_free_string(char* text) { std::free(text); }

int32_t qm_zudadava_events_drain(QmZudadavaHandle* handle, uint64_t since, uint8_t** out, size_t* out_len) {
  return abi::contain(handle, out, out_len,
                      [&](QmZudadavaHandle& h) { return Answer{0, abi::drain_events(h, since)}; });
}

namespace {
int32_t dispatch_through(QmZudadavaHandle* handle, const uint8_t* envelope, size_t len, uint8_t** out,
                         size_t* out_len, bool published) {
  return abi::contain(handle, out, out_len, [&](QmZudadavaHandle& h) {
    auto bytes = abi::caller_bytes(envelope, len);
    if (!bytes) return abi::null_buffer();
    return abi::dispatch_abi(h, *bytes, published);
  });
}
}  // namespace

int32_t qm_zudadava_dispatch(QmZudadavaHandle* handle, const uint8_t* envelope, size_t envelope_len, uint8_t** out,
                             size_t* out_len) {
  return dispatch_through(handle, envelope, envelope_len, out, out_len, false);
}

int32_t qm_zudadava_dispatch_published(QmZudadavaHandle* handle, const uint8_t* envelope, size_t envelope_len,
                                       uint8_t** out, size_t* out_len) {
  return dispatch_through(handle, envelope, envelope_len, out, out_len, true);
}

int32_t qm_zudadava_dispatch_commit(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return abi::contain(handle, out, out_len, [](QmZudadavaHandle& h) { return abi::dispatch_commit(h); });
}

int32_t qm_zudadava_audition_arm(QmZudadavaHandle* handle) {
  if (handle == nullptr) return 1;
  auto held = handle->audition->slot.take(abi::OnPoison::Ignore);
  held->ready.clear();
  held->state = abi::AuditionSlot::State::Armed;
  return 0;
}

int32_t qm_zudadava_audition_wait(QmZudadavaHandle* handle, uint32_t timeout_ms, uint8_t** out, size_t* out_len) {
  return abi::contain(handle, out, out_len,
                      [&](QmZudadavaHandle& h) { return abi::audition_wait(h, timeout_ms); });
}

int32_t qm_zudadava_load_slice(QmZudadavaHandle* handle, const uint8_t* slice, size_t slice_len, uint8_t** out,
                               size_t* out_len) {
  return abi::contain(handle, out, out_len, [&](QmZudadavaHandle& h) {
    auto bytes = abi::caller_bytes(slice, slice_len);
    if (!bytes) return abi::null_buffer();
    return abi::load_slice(h, *bytes);
  });
}

int32_t qm_zudadava_detach_working_store(QmZudadavaHandle* handle, uint8_t** out, size_t* out_len) {
  return abi::contain(handle, out, out_len, [](QmZudadavaHandle& h) {
    auto document = h.document.take();
    {
      auto path = h.store_path.take();
      std::optional<std::string> bound = std::exchange(*path, std::nullopt);
      if (bound) abi::release_working_store(*bound);
    }
    json::Value answer(json::Object{{"document_id", json::Value((*document)->document_id)},
                                    {"revision", json::Value((*document)->revision)},
                                    {"status", json::Value("working_store_detached")}});
    return Answer{0, abi::json_result(std::move(answer), true)};
  });
}

int32_t qm_zudadava_command_inventory(uint8_t** out, size_t* out_len) {
  return abi::contain_free(out, out_len, abi::kInternalFault, [] {
    // The palette's entries do not exist yet: the inventory is empty.
    json::Value value(json::Object{{"rows", json::Value(json::Array{})}});
    return Answer{0, abi::json_result(std::move(value), true)};
  });
}

int32_t qm_zudadava_declared_command_types(uint8_t** out, size_t* out_len) {
  return abi::contain_free(out, out_len, abi::kInternalFault, [] {
    json::Array types;
    for (std::string_view type : command::declared_command_types()) types.emplace_back(type);
    json::Value value(json::Object{{"types", json::Value(std::move(types))}});
    return Answer{0, abi::json_result(std::move(value), true)};
  });
}

}  // extern "C"
