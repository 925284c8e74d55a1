#include "model/measure_clock.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/document.h"

namespace model {
namespace {

struct Stack {
  std::vector<SharedMeasureClock> clocks;  // top last
  ~Stack();
};

thread_local bool stack_gone = false;
thread_local Stack stack;

Stack::~Stack() { stack_gone = true; }

// Using the stack while the thread is torn down is a programming fault.
Stack& thread_stack() {
  if (stack_gone) std::abort();
  return stack;
}

template <class T>
IdPositions positions_of(const std::vector<T>& table) {
  IdPositions out;
  out.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) out.try_emplace(table[i].id, i);
  return out;
}

}  // namespace

MeasureClock::MeasureClock(const Document& doc) : doc_(&doc) {
  if (!doc.timing_tracks.empty()) return;
  std::vector<const Measure*> sorted;
  sorted.reserve(doc.measures.size());
  for (const auto& m : doc.measures) sorted.push_back(&m);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Measure* a, const Measure* b) { return a->order < b->order; });

  ordinals_.reserve(sorted.size());
  std::uint32_t counter = 1;
  for (const Measure* m : sorted) ordinals_.try_emplace(m->id, counter++);

  FxHashMap<std::int64_t, MeasureStart> by_order;
  MeasureStart acc{true, rational::Rational{0, 1}};
  for (const Measure* m : sorted) {
    by_order.try_emplace(m->order, acc);
    if (acc.valid) {
      if (auto sum = rational::Rational::checked_add(acc.start, m->duration)) acc.start = *sum;
      else acc.valid = false;
    }
  }
  starts_.reserve(doc.measures.size());
  for (const auto& m : doc.measures) starts_.try_emplace(m.id, by_order.at(m.order));
}

const MeasureStart* MeasureClock::start(std::string_view measure_id) const {
  auto it = starts_.find(measure_id);
  return it == starts_.end() ? nullptr : &it->second;
}

std::optional<std::uint32_t> MeasureClock::ordinal(std::string_view measure_id) const {
  auto it = ordinals_.find(measure_id);
  if (it == ordinals_.end()) return std::nullopt;
  return it->second;
}

const IdPositions& MeasureClock::voice_positions() const {
  return voices_.get([&] { return positions_of(doc_->voices); });
}

const IdPositions& MeasureClock::assignment_positions() const {
  return assignments_.get([&] { return positions_of(doc_->assignments); });
}

MeasureClockScope::~MeasureClockScope() {
  if (!armed_) return;
  auto& s = thread_stack();
  if (!s.clocks.empty()) s.clocks.pop_back();
}

MeasureClockScope install_clock(SharedMeasureClock clock) {
  thread_stack().clocks.push_back(std::move(clock));
  return MeasureClockScope(true);
}

MeasureClockScope measure_clock_scope(const Document& doc) {
  return install_clock(std::make_shared<const MeasureClock>(doc));
}

std::optional<SharedMeasureClock> shared_measure_clock(const Document& doc) {
  auto& s = thread_stack();
  for (auto it = s.clocks.rbegin(); it != s.clocks.rend(); ++it)
    if ((*it)->document() == &doc) return *it;
  return std::nullopt;
}

MeasureClockScope adopt_measure_clock(const Document& doc, std::optional<SharedMeasureClock> clock) {
  if (clock && *clock) return install_clock(std::move(*clock));
  return measure_clock_scope(doc);
}

const MeasureClock* installed_clock(const Document& doc) {
  if (stack_gone) return nullptr;
  for (auto it = stack.clocks.rbegin(); it != stack.clocks.rend(); ++it)
    if ((*it)->document() == &doc) return it->get();
  return nullptr;
}

namespace {
std::optional<std::optional<std::size_t>> answer(const IdPositions& table, std::string_view id) {
  auto it = table.find(id);
  if (it == table.end()) return std::optional<std::size_t>();
  return std::optional<std::size_t>(it->second);
}
}  // namespace

std::optional<std::optional<std::size_t>> clock_voice_position(const Document& doc, std::string_view id) {
  const MeasureClock* c = installed_clock(doc);
  if (!c) return std::nullopt;
  return answer(c->voice_positions(), id);
}

std::optional<std::optional<std::size_t>> clock_assignment_position(const Document& doc, std::string_view id) {
  const MeasureClock* c = installed_clock(doc);
  if (!c) return std::nullopt;
  return answer(c->assignment_positions(), id);
}

}  // namespace model
