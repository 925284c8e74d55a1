#include <cstdio>

int main() {
  std::fputs("QuillmarkQLThumbnail: package thumbnails are not available yet\n", stderr);
  return 1;
}
