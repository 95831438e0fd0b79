// Where scene objects and components live. Each pass of a frame walks a squad's runners one
// after another; from the general heap every runner is about a page of interleaved blocks, and
// the passes wait on the cache and the address translation more than they compute. Here blocks
// of one size are cut one after another from large regions (backed by huge pages where the
// system offers them), so the objects of runners spawned together lie side by side.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::arena {

// Blocks up to this size are pooled, by size rounded up to kGranule; larger ones come from the
// general heap.
inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kMaxPooled = 1024;

// Two lanes keep apart what the passes visit from what they pass over: the top object of each
// copy spawned (a runner) with its components goes to Lead, everything else (its parts, the
// scenery) to Rest. Each lane has regions of its own.
enum class Lane : uint8_t { Rest, Lead };

// Blocks cut while a scope lives come from its lane; scopes nest.
class LaneScope {
 public:
  explicit LaneScope(Lane lane);
  ~LaneScope();
  LaneScope(const LaneScope&) = delete;
  LaneScope& operator=(const LaneScope&) = delete;

 private:
  Lane previous_;
};

// Throws std::bad_alloc when memory runs out. Release takes the size Allocate was given, and
// finds the lane from the block's region.
void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;
// The lane a pooled block was cut from.
Lane LaneOf(const void* block);

// False in builds checked by the address sanitizer: there every block is its own allocation,
// so that use after release and leaks are still caught.
bool Pooled();

// Pooled blocks handed out and not yet released, over every size.
std::size_t BlocksOut();

}  // namespace platform::arena
