#include "command/route_registrations.h"

#include "command/set_pitch.h"

namespace command {

void register_all_routes(RouteTable& table) {
  register_note_routes(table);
  register_composite_routes(table);
  register_setting_routes(table);
  register_delivery_routes(table);
  register_candidate_routes(table);
}

void register_note_routes(RouteTable& table) {
  table.add("set_pitch", make_route<CallForm::DocumentCommand>(&set_pitch));
}

}  // namespace command
