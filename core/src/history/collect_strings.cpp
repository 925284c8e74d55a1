#include "history/collect_strings.h"

#include <vector>

namespace history {

void collect_strings(const json::Value& value, std::set<std::string>& out) {
  // A stack of its own: stored values may nest deeper than the call stack.
  std::vector<const json::Value*> pending{&value};
  while (!pending.empty()) {
    const json::Value* v = pending.back();
    pending.pop_back();
    if (v->is_string()) {
      out.insert(v->as_string());
    } else if (v->is_array()) {
      for (const json::Value& element : v->as_array()) pending.push_back(&element);
    } else if (v->is_object()) {
      for (const auto& [key, member] : v->as_object()) pending.push_back(&member);
    }
  }
}

}  // namespace history
