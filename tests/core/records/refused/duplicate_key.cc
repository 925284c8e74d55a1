// Must not compile: two fields of one record share a JSON key.
#include "records/record.h"

struct Twice {
  int a = 0;
  int b = 0;
};

template <>
struct records::Describe<Twice> {
  static constexpr std::string_view name = "Twice";
  static constexpr auto fields = std::tuple{records::field("a", &Twice::a), records::field("a", &Twice::b)};
};

int main() { return records::detail::field_index<Twice>("a").value_or(0); }
