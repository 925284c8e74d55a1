#pragma once
// Post-check fields with something in each of them, and a contract schema
// whose JSON reports on which thread it was freed.

#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace twin_fixture {

inline void fill_post_check_fields(model::Document& d) {
  d.revision = 12;
  d.receipts.emplace("cmd-1", model::Receipt::make("{\"type\":\"x\"}", model::ReceiptResult(json::Value("ok"))));
  d.undo_stack.push_back(model::HistoryEntry{"cmd-1", {}});
  d.redo_stack.push_back(model::HistoryEntry{"cmd-0", {}});
  d.history.named_versions.emplace("v1", history::NamedVersion{.id = "v1", .label = "one"});
  d.previews.emplace("token-1", model::pending::PreviewRecord(model::Document::make("preview"), 5, 60000));
  model::DeliveryRecord delivery;
  delivery.source_revision = 11;
  delivery.package = "parts";
  d.deliveries.push_back(delivery);
}

// Where the schema's JSON was freed.
struct FreedAt {
  std::mutex lock;
  std::thread::id thread;
  std::string name;
  std::atomic<bool> freed{false};
};

inline std::string thread_name() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// A schema of the given JSON whose last reference records its freeing.
inline schema::ContractSchema watched_schema(json::Value root, std::shared_ptr<FreedAt> freed_at) {
  auto deleter = [freed_at](const json::Value* value) {
    {
      std::lock_guard hold(freed_at->lock);
      freed_at->thread = std::this_thread::get_id();
      freed_at->name = thread_name();
    }
    delete value;
    freed_at->freed.store(true);
  };
  return schema::ContractSchema(std::shared_ptr<const json::Value>(new json::Value(std::move(root)), deleter));
}

inline json::Value object_schema() { return json::Value(json::Object{{"type", json::Value("object")}}); }
inline json::Value array_schema() { return json::Value(json::Object{{"type", json::Value("array")}}); }

}  // namespace twin_fixture
