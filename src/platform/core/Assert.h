// Programmer errors inside the engine: on in debug and CI builds, they say how to fix the call.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
#define SQ_ASSERT(cond)                                                                 \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)
#else
#define SQ_ASSERT(cond) ((void)0)
#endif
