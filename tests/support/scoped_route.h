#pragma once
// Test-only routes: puts a handler in the command body router's table for
// the life of the object and puts back whatever was there before, so the
// router's rules can be tested without the real handlers.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "command/route_table.h"

namespace test_support {

class ScopedRoute {
 public:
  ScopedRoute(std::string_view type, command::Route route)
      : type_(type), previous_(command::replace_route(type, std::move(route))) {}
  ~ScopedRoute() { command::replace_route(type_, std::move(previous_)); }
  ScopedRoute(const ScopedRoute&) = delete;
  ScopedRoute& operator=(const ScopedRoute&) = delete;

 private:
  std::string type_;
  std::optional<command::Route> previous_;
};

}  // namespace test_support
