// Fuzz target: the contract schema validator over the shipped schema must take
// any JSON value without crashing or running away, report a pointer into the
// value, and give the same verdict whether or not it may skip against an
// earlier, equal version of the value.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "paths/paths.h"
#include "schema/contract.h"
#include "shipped_schema.h"

namespace {

using fuzz_support::shipped;

std::string verdict(const schema::Check& c) { return c ? "ok" : c.error().debug(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto v = json::parse(text);
  if (!v) return 0;
  const schema::ContractSchema& s = shipped();
  // The first byte picks the definition, so that the fuzzer reaches them all.
  const json::Value& defs = *s.root().get("$defs");
  const auto& members = defs.as_object();
  auto it = members.begin();
  std::advance(it, size == 0 ? 0 : static_cast<unsigned char>(text[0]) % members.size());
  for (std::string_view name : {std::string_view(it->first), std::string_view("command_envelope"),
                                std::string_view("score_slice")}) {
    auto node = s.def(name);
    if (!node) std::abort();
    schema::Check fresh = s.walk(**node, *v, nullptr, schema::Ptr::root(""));
    schema::Check skipping = s.walk(**node, *v, &*v, schema::Ptr::root(""));
    if (verdict(fresh) != verdict(skipping)) {
      std::fprintf(stderr, "%.*s: %s | %s\n", static_cast<int>(name.size()), name.data(), verdict(fresh).c_str(),
                   verdict(skipping).c_str());
      std::abort();
    }
    if (!fresh && !fresh.error().pointer.empty() && fresh.error().pointer[0] != '/') std::abort();
  }
  return 0;
}
