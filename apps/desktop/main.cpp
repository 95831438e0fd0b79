// squadrun: the desktop game.
//   squadrun [--level N] [--store FILE] [--no-ads] [--autoplay] [--seed S]
//            [--frames N --screenshot FILE.png]
#include <cstdio>
#include <string>

#include "DesktopApp.h"

int main(int argc, char** argv) {
  desktop::Options options;
  std::string error;
  if (!desktop::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: squadrun [--level N] [--store FILE] [--no-ads] [--autoplay] [--seed S]\n"
                 "                [--frames N --screenshot FILE.png]\n");
    return 2;
  }
  return desktop::Run(options);
}
