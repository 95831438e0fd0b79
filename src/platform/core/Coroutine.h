// Picks the coroutine header the toolchain has: the standard one, or the experimental one
// that Emscripten's libc++ still ships.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#else
#error "no coroutine support in this toolchain"
#endif
