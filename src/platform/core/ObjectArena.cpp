#include "platform/core/ObjectArena.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define SQUADRUN_ARENA_MMAP 1
#endif

namespace platform::arena {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = kMaxPooled / kGranule;
// A region is cut into runs, a run into blocks of one size: each size keeps its blocks together
// while the sizes share the region's pages.
#ifdef SQUADRUN_ARENA_MMAP
constexpr std::size_t kRegion = std::size_t{2} << 20;  // one huge page
#else
constexpr std::size_t kRegion = std::size_t{256} << 10;  // a browser's memory grows by what is asked
#endif
constexpr std::size_t kRun = std::size_t{32} << 10;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;  // released blocks, the last released first
  char* next = nullptr;       // the rest of the run being cut
  char* end = nullptr;
};

// Never destroyed: objects may be released by other statics' destructors at exit.
struct State {
  std::atomic_flag busy;
  SizeClass classes[kClasses];
  char* regionNext = nullptr;
  char* regionEnd = nullptr;
  std::size_t out = 0;
};
constinit State state;

// Objects are made and destroyed on the frame thread; the lock only keeps a stray other thread
// from corrupting the lists.
class Lock {
 public:
  Lock() {
    while (state.busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Lock() { state.busy.clear(std::memory_order_release); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

char* NewRegion() {
#ifdef SQUADRUN_ARENA_MMAP
  // Mapped twice as large and trimmed to an aligned region, which the kernel can back with one
  // huge page when asked.
  void* p = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (base + kRegion - 1) & ~std::uintptr_t{kRegion - 1};
  if (aligned > base) munmap(p, aligned - base);
  const std::uintptr_t tail = aligned + kRegion;
  if (base + 2 * kRegion > tail) munmap(reinterpret_cast<void*>(tail), base + 2 * kRegion - tail);
  // Only a hint: refused, the region is made of small pages and works the same.
  madvise(reinterpret_cast<void*>(aligned), kRegion, MADV_HUGEPAGE);
  return reinterpret_cast<char*>(aligned);
#else
  return static_cast<char*>(::operator new(kRegion));
#endif
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

}  // namespace

void* Allocate(std::size_t size) {
  if (!kPooled || size > kMaxPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  const std::size_t block = (c + 1) * kGranule;
  Lock lock;
  SizeClass& k = state.classes[c];
  if (FreeBlock* f = k.free) {
    k.free = f->next;
    ++state.out;
    return f;
  }
  if (static_cast<std::size_t>(k.end - k.next) < block) {
    if (static_cast<std::size_t>(state.regionEnd - state.regionNext) < kRun) {
      state.regionNext = NewRegion();
      state.regionEnd = state.regionNext + kRegion;
    }
    k.next = state.regionNext;
    k.end = k.next + kRun;
    state.regionNext += kRun;
  }
  void* p = k.next;
  k.next += block;
  ++state.out;
  return p;
}

void Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size > kMaxPooled) {
    ::operator delete(block);
    return;
  }
  Lock lock;
  SizeClass& k = state.classes[ClassOf(size)];
  k.free = new (block) FreeBlock{k.free};
  --state.out;
}

bool Pooled() { return kPooled; }

std::size_t BlocksOut() {
  Lock lock;
  return state.out;
}

}  // namespace platform::arena
