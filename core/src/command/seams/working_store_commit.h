#pragma once
// Stand-in for the commit of a dispatched working copy to the working store,
// built only where there is no database (the fuzz build): it records each
// call and answers success. The next commit can be made to fail.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "model/document.h"

namespace persist {

std::expected<void, std::string> commit_dispatched_working_store(std::string_view store_path,
                                                                 model::Document& document);

namespace commit_seam {

struct Record {
  std::uint64_t calls = 0;
  std::string last_path;
  std::uint64_t last_revision = 0;
};

// What the calls on this thread were.
const Record& record();
void reset();
// The next call on this thread fails with `message` instead of recording.
void fail_next(std::string message);

}  // namespace commit_seam
}  // namespace persist
