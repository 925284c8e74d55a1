#include "paste/fault.h"

#include <fmt/format.h>

#include "json/error.h"

namespace paste {
namespace {

std::string_view name(PasteFault::Kind kind) {
  using K = PasteFault::Kind;
  switch (kind) {
    case K::EmptySelection: return "EmptySelection";
    case K::EmptyClipboard: return "EmptyClipboard";
    case K::UnknownSourceEvent: return "UnknownSourceEvent";
    case K::MissingTarget: return "MissingTarget";
    case K::FragmentDoesNotFit: return "FragmentDoesNotFit";
    case K::UnresolvableAssignment: return "UnresolvableAssignment";
    case K::Arithmetic: return "Arithmetic";
    case K::IndependentTimingTrack: return "IndependentTimingTrack";
    case K::InvalidFragment: return "InvalidFragment";
    case K::UnsupportedPolicy: return "UnsupportedPolicy";
    case K::EmptyPassage: return "EmptyPassage";
    case K::EmptyPassageStaves: return "EmptyPassageStaves";
    case K::NonContiguousPassageStaves: return "NonContiguousPassageStaves";
    case K::PassageEventCrossesEnd: return "PassageEventCrossesEnd";
  }
  return "Arithmetic";
}

bool has_payload(PasteFault::Kind kind) {
  using K = PasteFault::Kind;
  switch (kind) {
    case K::UnknownSourceEvent:
    case K::MissingTarget:
    case K::FragmentDoesNotFit:
    case K::UnresolvableAssignment:
    case K::InvalidFragment:
    case K::UnsupportedPolicy:
    case K::PassageEventCrossesEnd: return true;
    default: return false;
  }
}

}  // namespace

PasteFault invalid(std::string_view message) { return {PasteFault::Kind::InvalidFragment, std::string(message)}; }
PasteFault missing_target(std::string_view what) { return {PasteFault::Kind::MissingTarget, std::string(what)}; }
PasteFault arithmetic() { return {PasteFault::Kind::Arithmetic, {}}; }

std::string debug_text(const PasteFault& fault) {
  const std::string_view n = name(fault.kind);
  if (fault.kind == PasteFault::Kind::FragmentDoesNotFit)
    return fmt::format("{} {{ existing: {} }}", n, json::quoted(fault.payload));
  if (!has_payload(fault.kind)) return std::string(n);
  return fmt::format("{}({})", n, json::quoted(fault.payload));
}

}  // namespace paste
