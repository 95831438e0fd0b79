#include "platform/core/ObjectArena.h"

#include <algorithm>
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
constexpr std::size_t kLanes = 2;
// A region is cut into runs, a run into blocks of one size: each size keeps its blocks together
// while the sizes of a lane share the region's pages. Regions are aligned to their size, so a
// block finds its region's header, and with it its lane, from its address.
#ifdef SQUADRUN_ARENA_MMAP
constexpr std::size_t kRegion = std::size_t{2} << 20;  // one huge page
#else
constexpr std::size_t kRegion = std::size_t{256} << 10;  // a browser's memory grows by what is asked
#endif
constexpr std::size_t kRun = std::size_t{32} << 10;
constexpr std::size_t kHeader = 64;  // a line, so blocks of a multiple of 64 bytes start on one

struct RegionHeader {
  Lane lane;
};

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;  // released blocks, the last released first
  char* next = nullptr;       // the rest of the run being cut
  char* end = nullptr;
};

struct LaneState {
  SizeClass classes[kClasses];
  char* regionNext = nullptr;
  char* regionEnd = nullptr;
};

// Never destroyed: objects may be released by other statics' destructors at exit.
struct State {
  std::atomic_flag busy;
  LaneState lanes[kLanes];
  std::size_t out = 0;
};
constinit State state;
thread_local Lane currentLane = Lane::Rest;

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

char* NewRegion(Lane lane) {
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
  char* region = reinterpret_cast<char*>(aligned);
#else
  char* region = static_cast<char*>(::operator new (kRegion, std::align_val_t{kRegion}));
#endif
  new (region) RegionHeader{lane};
  return region;
}

const RegionHeader& HeaderOf(const void* block) {
  const auto at = reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t{kRegion - 1};
  return *reinterpret_cast<const RegionHeader*>(at);
}

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

LaneScope::LaneScope(Lane lane) : previous_(currentLane) {
  currentLane = lane;
}
LaneScope::~LaneScope() {
  currentLane = previous_;
}

void* Allocate(std::size_t size) {
  if (!kPooled || size > kMaxPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  const std::size_t block = (c + 1) * kGranule;
  const Lane lane = currentLane;
  Lock lock;
  LaneState& l = state.lanes[static_cast<std::size_t>(lane)];
  SizeClass& k = l.classes[c];
  if (FreeBlock* f = k.free) {
    k.free = f->next;
    // Released blocks are cold, and reading the head's link waited on memory each time: the next
    // block of this size (a spawn cuts several in a row) is asked for now, to be written soon.
    if (k.free) __builtin_prefetch(k.free, 1);
    ++state.out;
    return f;
  }
  if (static_cast<std::size_t>(k.end - k.next) < block) {
    if (static_cast<std::size_t>(l.regionEnd - l.regionNext) < block) {
      char* region = NewRegion(lane);
      l.regionNext = region + kHeader;
      l.regionEnd = region + kRegion;
    }
    k.next = l.regionNext;
    k.end = k.next + std::min(kRun, static_cast<std::size_t>(l.regionEnd - l.regionNext));
    l.regionNext = k.end;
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
  const Lane lane = HeaderOf(block).lane;
  Lock lock;
  SizeClass& k = state.lanes[static_cast<std::size_t>(lane)].classes[ClassOf(size)];
  k.free = new (block) FreeBlock{k.free};
  --state.out;
}

Lane LaneOf(const void* block) {
  return kPooled ? HeaderOf(block).lane : Lane::Rest;
}

bool Pooled() {
  return kPooled;
}

std::size_t BlocksOut() {
  Lock lock;
  return state.out;
}

}  // namespace platform::arena
