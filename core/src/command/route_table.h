#pragma once
// The command body router's table: each routed type, how its handler is
// called and how the handler's answer becomes an `Outcome`. Rows are added by
// registration functions, one per handler family, so that a new handler adds
// its row without touching the router.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command/dispatch_context.h"
#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// The types the router accepts; no other name is ever routed.
std::span<const std::string_view> routed_type_names();
bool is_routed_type(std::string_view type);

// What a handler is given.
enum class CallForm {
  DocumentCommand,    // (document, command)
  DocumentCommandId,  // (document, command, command id)
  DocumentId,         // (document, command id)
  DocumentOnly,       // (document)
  ProfilesCommand,    // (the document's profile list, command)
  CommandOnly,        // (command)
};

// How the handler's answer is turned into the router's.
enum class SuccessRule {
  PassThrough,      // an Outcome as it is
  IdsApplied,       // ids -> "applied", even when empty
  IdsOrNoOp,        // ids -> "applied", or "no_op" when empty
  ContentChecked,   // ids -> "applied" when the content digest moved, else "no_op"
};
enum class FailureRule {
  AsGiven,      // a Fail, or a code and message given to `fail`
  PrefixCode,   // one text; the code is the text before its first ':'
  KeywordCode,  // one text; "invalid_relation", "missing_target" or "schema_invalid"
};

struct CodeMessage {
  std::string code;
  std::string message;
};
struct TextFailure {
  std::string text;
};
struct AffectedIds {
  std::vector<std::string> ids;
};

// Every shape of answer a handler may give.
using HandlerAnswer = std::variant<Applied, Fail, AffectedIds, CodeMessage, TextFailure>;

struct RouteArgs {
  model::Document& document;
  const json::Value& command;
  std::string_view command_id;
  DeliveryCache* delivery_cache;
};

struct Route {
  CallForm form = CallForm::DocumentCommand;
  SuccessRule success = SuccessRule::PassThrough;
  FailureRule failure = FailureRule::AsGiven;
  std::function<HandlerAnswer(const RouteArgs&)> run;
};

// Failure codes of the two text rules.
std::string code_from_prefix(std::string_view text);
std::string code_from_keyword(std::string_view text);

// Turns a handler's answer into the router's under the route's rules.
// `digest_before` is the content digest taken before a content-checked route.
Outcome convert_answer(const Route& route, model::Document& document, HandlerAnswer answer,
                       std::string_view digest_before);

class RouteTable {
 public:
  // Adds or replaces the row of `type`; a type outside the routed names is
  // never looked up, so its row would be dead and is refused (false).
  bool add(std::string_view type, Route route);
  // The previous row, for scoped replacement in tests.
  std::optional<Route> replace(std::string_view type, std::optional<Route> route);
  const Route* find(std::string_view type) const;

 private:
  std::vector<std::pair<std::string, std::shared_ptr<const Route>>> rows_;  // sorted by type
  friend std::shared_ptr<const Route> find_route(std::string_view type);
};

// The process-wide table, filled once from every registration function.
// Lookups and replacements are serialised.
std::shared_ptr<const Route> find_route(std::string_view type);
// For test scopes: puts in (or takes out) the row of any name, routed or not.
std::optional<Route> replace_route(std::string_view type, std::optional<Route> route);

// Handler adapters: the call form is taken from the handler's signature.
namespace route_answer {
inline HandlerAnswer of(Outcome o) {
  if (auto* a = std::get_if<Applied>(&o)) return std::move(*a);
  return std::move(std::get<Fail>(o));
}
inline HandlerAnswer of(Applied a) { return a; }
inline HandlerAnswer of(Fail f) { return f; }
template <class T, class E>
HandlerAnswer of(std::expected<T, E> r) {
  if (r) {
    if constexpr (std::is_same_v<T, std::vector<std::string>>) return AffectedIds{std::move(*r)};
    else return of(std::move(*r));
  }
  if constexpr (std::is_same_v<E, std::string>) return TextFailure{std::move(r.error())};
  else if constexpr (std::is_same_v<E, CodeMessage>) return std::move(r.error());
  else return of(std::move(r.error()));
}
}  // namespace route_answer

template <CallForm Form, class F>
Route make_route(F handler, SuccessRule success = SuccessRule::PassThrough,
                 FailureRule failure = FailureRule::AsGiven) {
  Route r;
  r.form = Form;
  r.success = success;
  r.failure = failure;
  r.run = [handler](const RouteArgs& a) -> HandlerAnswer {
    if constexpr (Form == CallForm::DocumentCommand) return route_answer::of(handler(a.document, a.command));
    else if constexpr (Form == CallForm::DocumentCommandId)
      return route_answer::of(handler(a.document, a.command, a.command_id));
    else if constexpr (Form == CallForm::DocumentId) return route_answer::of(handler(a.document, a.command_id));
    else if constexpr (Form == CallForm::DocumentOnly) return route_answer::of(handler(a.document));
    else if constexpr (Form == CallForm::ProfilesCommand)
      return route_answer::of(handler(a.document.profiles, a.command));
    else return route_answer::of(handler(a.command));
  };
  return r;
}

// A route that needs every argument, delivery cache included.
Route make_full_route(std::function<Outcome(const RouteArgs&)> handler);

}  // namespace command
