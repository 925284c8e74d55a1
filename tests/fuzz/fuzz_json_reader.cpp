#include <cstddef>
#include <cstdint>
#include <string_view>
