#include "history/state_twin.h"

#include <utility>

#include "engraving/drop.h"
#include "history/chunk_identity.h"
#include "history/last_capture.h"
#include "history/limits.h"
#include "history/payload_serialize.h"
#include "persist/clean_twin.h"

namespace history {

namespace {

thread_local std::unique_ptr<StateTwin> STATE_TWIN;
thread_local std::uint64_t LIVE_SERIALIZATIONS = 0;

// The fields that are never part of a payload, moved out for a live capture
// and moved back on every path.
class HistoryFieldsAside {
 public:
  explicit HistoryFieldsAside(model::Document& document)
      : document_(document),
        undo_(std::exchange(document.undo_stack, {})),
        redo_(std::exchange(document.redo_stack, {})),
        receipts_(std::exchange(document.receipts, {})),
        history_(std::exchange(document.history, {})),
        previews_(std::exchange(document.previews, {})),
        preview_set_(std::exchange(document.preview_set, {})) {}
  ~HistoryFieldsAside() {
    document_.undo_stack = std::move(undo_);
    document_.redo_stack = std::move(redo_);
    document_.receipts = std::move(receipts_);
    document_.history = std::move(history_);
    document_.previews = std::move(previews_);
    document_.preview_set = std::move(preview_set_);
  }
  HistoryFieldsAside(const HistoryFieldsAside&) = delete;
  HistoryFieldsAside& operator=(const HistoryFieldsAside&) = delete;

 private:
  model::Document& document_;
  decltype(model::Document::undo_stack) undo_;
  decltype(model::Document::redo_stack) redo_;
  decltype(model::Document::receipts) receipts_;
  decltype(model::Document::history) history_;
  decltype(model::Document::previews) previews_;
  decltype(model::Document::preview_set) preview_set_;
};

// The document in twin form for the duration of a comparison or copy.
class TwinForm {
 public:
  explicit TwinForm(model::Document& document)
      : document_(document),
        revision_(std::exchange(document.revision, 0)),
        deliveries_(std::exchange(document.deliveries, {})) {}
  ~TwinForm() {
    document_.revision = revision_;
    document_.deliveries = std::move(deliveries_);
  }
  TwinForm(const TwinForm&) = delete;
  TwinForm& operator=(const TwinForm&) = delete;

 private:
  model::Document& document_;
  std::uint64_t revision_;
  std::vector<model::DeliveryRecord> deliveries_;
};

bool unchanged_since(const StateTwin& memo, model::Document& document,
                     const std::shared_ptr<const model::Document>& clean) {
  if (memo.revision != document.revision || memo.deliveries != document.deliveries) return false;
  if (clean && clean == memo.twin) return true;
  if (!memo.twin) return false;
  TwinForm form(document);
  return *memo.twin == document;
}

std::shared_ptr<const model::Document> twin_of(model::Document& document) {
  if (auto cached = persist::borrow_clean_candidate())
    if (cached->document && persist::clean_twin_matches(*cached, document, cached->schema)) return cached->document;
  TwinForm form(document);
  return std::make_shared<const model::Document>(document);
}

void replace_memo(std::unique_ptr<StateTwin> memo) {
  std::unique_ptr<StateTwin> old = std::exchange(STATE_TWIN, std::move(memo));
  if (old) engraving::drop_off(std::move(old));
}

}  // namespace

const StateTwin* state_twin() { return STATE_TWIN.get(); }
void forget_state_twin() { replace_memo(nullptr); }
std::uint64_t live_serializations() { return LIVE_SERIALIZATIONS; }

Result<LivePayload> live_payload_with_clean(model::Document& document,
                                            const std::shared_ptr<const model::Document>& clean) {
  HistoryFieldsAside aside(document);

  if (const StateTwin* memo = STATE_TWIN.get(); memo && unchanged_since(*memo, document, clean)) {
    const LastCapture* last = capture_cells::last_capture();
    if (last && last->payload && last->key == memo->digest) {
      capture_cells::count_last_capture_hit();
      return LivePayload{memo->digest, last->payload};
    }
  }

  ++LIVE_SERIALIZATIONS;
  auto serialized = serialize_limited_with_spans(document);
  if (!serialized) return std::unexpected(std::move(serialized.error()));
  const PayloadIdentity identity = identity_with_spans(serialized->payload, serialized->record_spans);

  if (serialized->payload.total <= kMaxPayloadRawBytes) {
    auto memo = std::make_unique<StateTwin>();
    memo->twin = clean ? clean : twin_of(document);
    memo->deliveries = document.deliveries;
    memo->digest = identity.digest;
    memo->revision = document.revision;
    replace_memo(std::move(memo));
  } else {
    replace_memo(nullptr);
  }

  auto payload = std::make_shared<const PayloadBytes>(std::move(serialized->payload));
  if (!identity.unchanged)
    remember_with_spans(payload, identity.digest, identity.chunk_starts, serialized->fragment_spans);
  return LivePayload{identity.digest, std::move(payload)};
}

}  // namespace history
