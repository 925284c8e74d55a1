#include <cstdio>

int main() {
  std::fputs("QuillmarkQLPreview: package previews are not available yet\n", stderr);
  return 1;
}
