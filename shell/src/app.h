#pragma once

namespace shell {
// Entry of the application: reads the command line and runs the chosen job.
int run_application(int argc, char** argv);
}  // namespace shell
