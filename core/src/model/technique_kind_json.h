#pragma once
// JSON form of technique kinds: the hyphenated name as a string.

#include "model/technique_kind.h"
#include "records/enums.h"

template <>
struct records::EnumDescribe<techniques::TechniqueKind> {
  static constexpr std::string_view name = "TechniqueKind";
  static constexpr std::array<std::string_view, 13> tags{
      "up-bow",  "down-bow",  "harmonic",    "artificial-harmonic", "open-string",  "stopped",        "snap-pizzicato",
      "left-hand-pizzicato", "pizzicato", "arco", "fingering", "string-number", "laissez-vibrer"};
};
