#include "command/task_machine.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "command/vocabulary.h"
#include "json/error.h"

namespace command {

namespace {

struct StateMoves {
  std::string_view state;
  std::span<const std::string_view> targets;
};

constexpr std::string_view kFromRequested[] = {"Resolving", "Cancelled"};
constexpr std::string_view kFromResolving[] = {"Ready", "Preview", "Needs-choice", "Failed", "Cancelled"};
constexpr std::string_view kFromPreview[] = {"Ready", "Cancelled", "Resolving"};
constexpr std::string_view kFromReady[] = {"Running", "Conflict", "Cancelled"};
constexpr std::string_view kFromRunning[] = {"Validating", "Paused", "Unknown-outcome", "Failed", "Cancelled"};
constexpr std::string_view kFromValidating[] = {"Completed", "Needs-review", "Conflict", "Failed"};
constexpr std::string_view kFromUnknownOutcome[] = {"Running", "Validating", "Failed", "Needs-choice"};
constexpr std::string_view kFromConflict[] = {"Resolving", "Cancelled"};
constexpr std::string_view kFromNeedsChoice[] = {"Resolving", "Cancelled"};
constexpr std::string_view kFromPaused[] = {"Running", "Cancelled", "Failed"};
constexpr std::string_view kFromNeedsReview[] = {"Completed", "Resolving", "Cancelled"};
constexpr std::string_view kFromFailed[] = {"Resolving", "Cancelled"};

constexpr std::array<StateMoves, 14> kMoves = {{
    {"Requested", kFromRequested},
    {"Resolving", kFromResolving},
    {"Preview", kFromPreview},
    {"Ready", kFromReady},
    {"Running", kFromRunning},
    {"Validating", kFromValidating},
    {"Unknown-outcome", kFromUnknownOutcome},
    {"Conflict", kFromConflict},
    {"Completed", {}},
    {"Needs-choice", kFromNeedsChoice},
    {"Paused", kFromPaused},
    {"Needs-review", kFromNeedsReview},
    {"Failed", kFromFailed},
    {"Cancelled", {}},
}};

TaskRefusal no_such_state(std::string_view event, std::string_view text) {
  return {fmt::format("{}: IC §6.3 has no prompt-task state {}", event, json::quoted(text)), "invalid_transition"};
}

}  // namespace

std::span<const std::string_view> allowed_task_targets(std::string_view canonical_state) {
  for (const StateMoves& m : kMoves) {
    if (m.state == canonical_state) return m.targets;
  }
  return {};
}

std::expected<std::string_view, TaskRefusal> transition_task_record(model::TaskRecord& task, std::string_view event,
                                                                    std::string_view to) {
  const auto from = canonical_state(task.state);
  if (!from) return std::unexpected(no_such_state(event, task.state));
  const auto target = canonical_state(to);
  if (!target) return std::unexpected(no_such_state(event, to));
  const auto allowed = allowed_task_targets(*from);
  if (std::find(allowed.begin(), allowed.end(), *target) != allowed.end()) {
    if (task.state_version == std::numeric_limits<std::uint64_t>::max()) {
      return std::unexpected(TaskRefusal{"task state version overflow", "schema_invalid"});
    }
    task.state = std::string(*target);
    ++task.state_version;
    return *target;
  }
  const std::string list = allowed.empty() ? std::string("none (terminal)") : fmt::format("{}", fmt::join(allowed, ", "));
  return std::unexpected(TaskRefusal{
      fmt::format("{}: IC §6.3 allows {} -> {}, not {} -> {}", event, *from, list, *from, *target),
      "invalid_transition"});
}

}  // namespace command
