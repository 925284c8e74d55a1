#pragma once
// A compact copy of a list of ties or slurs (identity and both anchors), kept
// by the tie check's snapshot. The document holds these lists by value, so a
// snapshot hit must compare them by value on every command: one contiguous
// buffer read in step with the document's list is the cheapest way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/events.h"

namespace persist::ties_detail {

class PackedRelations {
 public:
  PackedRelations() = default;
  explicit PackedRelations(const std::vector<model::Tie>& ties);
  explicit PackedRelations(const std::vector<model::Slur>& slurs);

  bool same_as(const std::vector<model::Tie>& ties) const;
  bool same_as(const std::vector<model::Slur>& slurs) const;

  std::size_t size() const { return count_; }
  // Both anchors of every relation, in order, viewing this copy's own buffer
  // (a vector's buffer: stable for the copy's life, moves included).
  std::vector<std::pair<std::string_view, std::string_view>> anchors() const;

 private:
  template <class R>
  void pack(const std::vector<R>& list);
  template <class R>
  bool same(const std::vector<R>& list) const;

  std::vector<char> bytes_;  // per relation: id, from, to; each its length then its bytes
  std::size_t count_ = 0;
};

}  // namespace persist::ties_detail
