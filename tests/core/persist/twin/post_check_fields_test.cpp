#include "persist/post_check_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/model/document/fixture.h"
#include "model/document.h"
#include "twin_fixture.h"

namespace {

TEST(PostCheckFields, TakeLeavesTheDocumentAtItsStartingValuesAndPutRestoresIt) {
  model::Document document = document_fixture::small_score();
  twin_fixture::fill_post_check_fields(document);
  const model::Document original = document;

  persist::PostCheckFields fields = persist::take_post_check_fields(document);
  EXPECT_EQ(document.revision, 0u);
  EXPECT_TRUE(document.receipts.empty());
  EXPECT_TRUE(document.undo_stack.empty());
  EXPECT_TRUE(document.redo_stack.empty());
  EXPECT_EQ(document.history, history::HistoryState{});
  EXPECT_TRUE(document.previews.empty());
  EXPECT_TRUE(document.deliveries.empty());
  // Nothing else moved.
  EXPECT_EQ(document.title, original.title);
  EXPECT_EQ(document.saved_revision, original.saved_revision);
  EXPECT_EQ(document.events, original.events);

  EXPECT_EQ(fields.revision, 12u);
  EXPECT_EQ(fields.receipts.size(), 1u);
  EXPECT_EQ(fields.previews.size(), 1u);

  persist::put_post_check_fields(document, std::move(fields));
  EXPECT_EQ(document, original);
}

TEST(PostCheckFields, PutReplacesWhatTheDocumentHoldsInTheirPlace) {
  model::Document source = document_fixture::small_score();
  twin_fixture::fill_post_check_fields(source);
  persist::PostCheckFields fields = persist::take_post_check_fields(source);

  model::Document target = document_fixture::small_score();
  target.revision = 99;
  target.undo_stack.push_back(model::HistoryEntry{"other", "", "", nullptr, 0, 0, 0, 0});
  target.deliveries.emplace_back().package = "old";
  persist::put_post_check_fields(target, std::move(fields));

  twin_fixture::fill_post_check_fields(source);
  EXPECT_EQ(target, source);
}

}  // namespace
