#pragma once
// JSON forms of the style records. A style value and a style token must give
// `value`, though null is a value; a saved style always writes its tokens and
// font digest and leaves out an empty package version.

#include "model/styles.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::StyleScope> {
  using T = model::StyleScope;
  static constexpr std::string_view name = "StyleScope";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("parent_id", &T::parent_id).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::StyleValue> {
  using T = model::StyleValue;
  static constexpr std::string_view name = "StyleValue";
  static constexpr auto fields = std::tuple{records::field("scope_id", &T::scope_id), records::field("key", &T::key),
                                            records::field("value", &T::value)};
};

template <>
struct records::Describe<model::StyleToken> {
  using T = model::StyleToken;
  static constexpr std::string_view name = "StyleToken";
  static constexpr auto fields = std::tuple{records::field("key", &T::key), records::field("value", &T::value),
                                            records::field("category", &T::category)};
};

template <>
struct records::Describe<model::StyleRecord> {
  using T = model::StyleRecord;
  static constexpr std::string_view name = "StyleRecord";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("name", &T::name),
                 records::field("tokens", &T::tokens).defaulted(),
                 records::field("font_digest", &T::font_digest).defaulted(),
                 records::field("package_version", &T::package_version).defaulted().omit_empty(),
                 records::field("parent_style_id", &T::parent_style_id).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::HouseStyle> {
  using T = model::HouseStyle;
  static constexpr std::string_view name = "HouseStyle";
  static constexpr auto fields =
      std::tuple{records::field("name", &T::name), records::field("captured_from_scope", &T::captured_from_scope),
                 records::field("values", &T::values).defaulted()};
};

// Instantiated once, in styles_json.cpp.
QM_RECORD_EXTERN(model::StyleScope);
QM_RECORD_EXTERN(model::StyleValue);
QM_RECORD_EXTERN(model::StyleToken);
QM_RECORD_EXTERN(model::StyleRecord);
QM_RECORD_EXTERN(model::HouseStyle);
