#include "history/owed_deflate.h"

#include <optional>
#include <utility>

namespace history {

namespace {

thread_local std::optional<OwedDeflate> OWED_DEFLATE;

}  // namespace

OwedDeflate* owed_deflate() { return OWED_DEFLATE ? &*OWED_DEFLATE : nullptr; }

DeferDeflation::DeferDeflation() {
  if (!OWED_DEFLATE) {
    OWED_DEFLATE.emplace();
    outer_ = true;
  }
}

DeferDeflation::~DeferDeflation() {
  if (outer_) OWED_DEFLATE.reset();
}

OwedDeflate DeferDeflation::take() {
  if (!OWED_DEFLATE) return {};
  return std::exchange(*OWED_DEFLATE, {});
}

}  // namespace history
