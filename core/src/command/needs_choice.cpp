#include "command/needs_choice.h"

#include <fmt/format.h>

#include <functional>
#include <set>

#include "json/error.h"
#include "model/unicode_text.h"

namespace command {

namespace {

constexpr std::string_view kNoText = "a waiting question has no text to show the user";

// The question text: the entry itself, else its `text`, else its `question`.
const std::string* question_text(const json::Value& entry) {
  if (entry.is_string()) return &entry.as_string();
  if (const json::Value* text = entry.get("text")) return text->is_string() ? &text->as_string() : nullptr;
  const json::Value* question = entry.get("question");
  return question && question->is_string() ? &question->as_string() : nullptr;
}

using StepFor = std::function<json::Value(std::size_t)>;

std::expected<std::vector<json::Value>, std::string> build_list(const std::vector<json::Value>& entries,
                                                                const StepFor& step_for) {
  std::vector<json::Value> out;
  out.reserve(entries.size());
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto built = needs_choice_entry(entries[i], fmt::format("question_{}", i + 1), step_for(i));
    if (!built) return std::unexpected(std::move(built.error()));
    const std::string& id = built->get("id")->as_string();
    if (!seen.insert(id).second) {
      return std::unexpected(fmt::format("two waiting questions share the id {}; each answer must name one question",
                                         json::quoted(id)));
    }
    out.push_back(std::move(*built));
  }
  return out;
}

}  // namespace

std::expected<json::Value, std::string> needs_choice_entry(const json::Value& entry, std::string_view default_id,
                                                           json::Value unblocks_step) {
  const std::string* raw = question_text(entry);
  if (!raw) return std::unexpected(std::string(kNoText));
  const std::string_view text = model::trim_unicode_space(*raw);
  if (text.empty()) return std::unexpected(std::string(kNoText));

  json::Object o;
  const json::Value* id = entry.get("id");
  o.insert_or_assign("id", id && id->is_string() ? *id : json::Value(default_id));
  o.insert_or_assign("question", json::Value(text));
  const json::Value* options = entry.get("options");
  o.insert_or_assign("options", options && options->is_array() ? *options : json::Value(json::Array{}));
  o.insert_or_assign("unblocks_step", std::move(unblocks_step));
  for (std::string_view key : {"hole", "scope_name", "type"}) {
    const json::Value* v = entry.get(key);
    if (v && !v->is_null()) o.insert_or_assign(std::string(key), *v);
  }
  return json::Value(std::move(o));
}

std::expected<std::vector<json::Value>, std::string> needs_choice_entries(const std::vector<json::Value>& entries,
                                                                          const std::vector<json::Value>& statements) {
  return build_list(entries, [&](std::size_t i) -> json::Value {
    if (i >= statements.size()) return nullptr;
    const json::Value* step = statements[i].get("step");
    if (!step || step->kind() != json::Kind::Unsigned) return nullptr;
    // "step_" + (n + 1), computed in 128 bits so the largest n does not wrap.
    const unsigned __int128 next = static_cast<unsigned __int128>(step->as_unsigned()) + 1;
    if (next > UINT64_MAX) return json::Value("step_18446744073709551616");
    return json::Value(fmt::format("step_{}", static_cast<std::uint64_t>(next)));
  });
}

std::expected<std::vector<json::Value>, std::string> planned_choices(const std::vector<json::Value>& entries,
                                                                     const std::vector<json::Value>& steps) {
  return build_list(entries, [&](std::size_t i) -> json::Value {
    if (i >= steps.size()) return nullptr;
    const json::Value* id = steps[i].get("id");
    return id ? *id : json::Value(nullptr);
  });
}

}  // namespace command
