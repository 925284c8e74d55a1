// Stand-ins for the desktop platform's frameworks live in this library.
namespace platform {
int framework_layer_version() { return 1; }
}  // namespace platform
