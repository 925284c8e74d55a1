#include "app.h"

int main(int argc, char** argv) { return shell::run_application(argc, argv); }
