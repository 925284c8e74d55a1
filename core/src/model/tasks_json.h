#pragma once
// JSON form of assistant tasks: every key is always written, a missing error
// as null. The array form has no default for `last_error`, so it must reach
// that position (null for none).

#include "model/tasks.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::TaskRecord> {
  using T = model::TaskRecord;
  static constexpr std::string_view name = "TaskRecord";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("request_text", &T::request_text),
                                            records::field("document_id", &T::document_id),
                                            records::field("source_revision", &T::source_revision),
                                            records::field("scope", &T::scope).defaulted(),
                                            records::field("policy_snapshot", &T::policy_snapshot).defaulted(),
                                            records::field("plan_version", &T::plan_version),
                                            records::field("steps", &T::steps).defaulted(),
                                            records::field("state", &T::state),
                                            records::field("state_version", &T::state_version),
                                            records::field("created_utc", &T::created_utc),
                                            records::field("updated_utc", &T::updated_utc),
                                            records::field("last_error", &T::last_error),
                                            records::field("result_refs", &T::result_refs).defaulted(),
                                            records::field("command_ids", &T::command_ids).defaulted(),
                                            records::field("provider_receipts", &T::provider_receipts).defaulted()};
};

// Instantiated once, in tasks_json.cpp.
QM_RECORD_EXTERN(model::TaskRecord);
