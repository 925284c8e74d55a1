#include "app.h"

#include <cstdio>
#include <string_view>

namespace shell {

int run_application(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--verify-first-light") {
      std::fputs("VERIFY_FAIL the headless self-test is not available yet\n", stderr);
      return 1;
    }
  }
  std::fputs("QuillmarkZudadava: no window system is available; use --verify-first-light\n", stderr);
  return 1;
}

}  // namespace shell
