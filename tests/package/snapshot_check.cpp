// Reads a PNG snapshot back and checks its size and some of its pixels:
//   snapshot_check FILE WIDTH HEIGHT [X,Y=RRGGBB]...
// Prints what differs and exits 1 when anything does, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/png.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: snapshot_check FILE WIDTH HEIGHT [X,Y=RRGGBB]...\n");
    return 2;
  }
  zorvic::test::Image image;
  std::string error;
  if (!zorvic::test::read_png(argv[1], &image, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  if (image.width != width || image.height != height) {
    std::fprintf(stderr, "%s: %d x %d, expected %d x %d\n", argv[1], image.width, image.height,
                 width, height);
    return 1;
  }
  int status = 0;
  for (int i = 4; i < argc; ++i) {
    int x = 0, y = 0;
    unsigned expected = 0;
    if (std::sscanf(argv[i], "%d,%d=%x", &x, &y, &expected) != 3 || x < 0 || y < 0 || x >= width ||
        y >= height) {
      std::fprintf(stderr, "not a pixel inside the picture: %s\n", argv[i]);
      return 2;
    }
    const unsigned got = image.at(x, y);
    if (got != expected) {
      std::fprintf(stderr, "%s: pixel (%d, %d) is %06X, expected %06X\n", argv[1], x, y, got,
                   expected);
      status = 1;
    }
  }
  return status;
}
