/*
 * Checks the block allocator behind scene objects: blocks are aligned and disjoint, reused by
 * size, laid out in runs, and kept in the lane they were cut from. The earlier tests call Allocate
 * and Release directly, while the last two go through a Runtime and look at the blocks its objects
 * and components took. Release is told the size by its caller, so the tests have to remember the
 * size of what they hold. Tests that depend on pooling skip themselves when Pooled() is false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/TestBehaviours.h"
#include "platform/core/ObjectArena.h"

using namespace platform;

namespace {

struct Block {
  unsigned char* p;
  size_t size;
  unsigned char fill;
};

uintptr_t Address(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

TEST(ObjectArena, BlocksOfManySizesNeverOverlapAndKeepWhatIsWrittenInThem) {
  // Blocks of every pooled size and some larger ones, each filled with its own byte, released
  // in a scrambled order and cut again: a block shared by two owners shows as a changed byte.
  std::mt19937 random(7);
  std::vector<Block> blocks;
  auto take = [&](size_t size) {
    auto* p = static_cast<unsigned char*>(arena::Allocate(size));
    ASSERT_EQ(Address(p) % arena::kGranule, 0u) << "size " << size;
    // The fill comes from the block's index, cut to a byte: index 0 gives 1, index 1 gives 38,
    // index 7 gives 260, stored as 4. As 37 is odd, 256 consecutive indices get 256 different
    // bytes.
    const auto fill = static_cast<unsigned char>(blocks.size() * 37 + 1);
    std::memset(p, fill, size);
    blocks.push_back({p, size, fill});
  };
  auto intact = [](const Block& b) {
    for (size_t i = 0; i < b.size; ++i)
      if (b.p[i] != b.fill) return false;
    return true;
  };
  // kMaxPooled and kMaxPooled + 1 put one size on each side of the pooling limit, so both ways of
  // serving a block run in the same mix.
  const size_t sizes[] = {1, 8, 16, 17, 48, 320, 333, 1000, arena::kMaxPooled, arena::kMaxPooled + 1, 5000};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 400; ++i) take(sizes[random() % std::size(sizes)]);
    std::shuffle(blocks.begin(), blocks.end(), random);
    // The bound is worked out again after each pop, so about a third of the blocks go, not half:
    // of the first 400, 133 are released and 267 carry over into the next round among newly cut
    // ones.
    for (size_t i = 0; i < blocks.size() / 2; ++i) {
      ASSERT_TRUE(intact(blocks.back())) << "a block of " << blocks.back().size << " bytes was overwritten";
      arena::Release(blocks.back().p, blocks.back().size);
      blocks.pop_back();
    }
  }
  for (const Block& b : blocks) {
    EXPECT_TRUE(intact(b)) << "a block of " << b.size << " bytes was overwritten";
    arena::Release(b.p, b.size);
  }
  arena::Release(nullptr, 16);  // as delete of a null pointer: nothing
}

TEST(ObjectArena, AReleasedBlockReturnsForItsOwnSizeOnly) {
  if (!arena::Pooled()) GTEST_SKIP() << "every block is its own allocation in this build";
  // Blocks held from before this test count too, so only differences from this start mean
  // anything.
  const size_t out = arena::BlocksOut();
  void* a = arena::Allocate(320);
  void* other = arena::Allocate(48);
  void* b = arena::Allocate(320);
  void* c = arena::Allocate(312);  // rounds up to the same size
  EXPECT_EQ(arena::BlocksOut(), out + 4);
  arena::Release(b, 320);
  EXPECT_NE(arena::Allocate(48), b) << "a block went to another size";
  void* again = arena::Allocate(320);
  EXPECT_EQ(again, b) << "the last released block of a size is the next one handed out";
  // c was asked for with 312 bytes but may be released as 320, because both round up to the same
  // size.
  for (void* p : {a, again, c}) arena::Release(p, 320);
  arena::Release(other, 48);
  // Four blocks taken, one released, two more taken, four released: 4 - 1 + 2 - 4 leaves 1.
  EXPECT_EQ(arena::BlocksOut(), out + 1);  // the second 48-byte block is still out
}

TEST(ObjectArena, FreshBlocksOfOneSizeFollowEachOtherAcrossOtherSizes) {
  if (!arena::Pooled()) GTEST_SKIP() << "every block is its own allocation in this build";
  // Runs of one size: blocks of 320 bytes interleaved with blocks of other sizes mostly follow
  // one another. A run ends now and then, and blocks released by earlier tests in this process
  // come first; from the general heap, with its headers between blocks, none would.
  std::vector<void*> mine, others;
  for (int i = 0; i < 1000; ++i) {
    mine.push_back(arena::Allocate(320));
    others.push_back(arena::Allocate(16 + 16 * static_cast<size_t>(i % 5)));
  }
  int adjacent = 0;
  // There are 999 neighbouring pairs. Two blocks count as adjacent when the later one starts
  // exactly 320 bytes after the earlier, with no header or foreign block between.
  for (size_t i = 1; i < mine.size(); ++i) adjacent += Address(mine[i]) == Address(mine[i - 1]) + 320 ? 1 : 0;
  EXPECT_GE(adjacent, 700);
  for (void* p : mine) arena::Release(p, 320);
  // The size must be worked out as it was when the block was taken: 16, 32, 48, 64, 80, then 16
  // again.
  for (size_t i = 0; i < others.size(); ++i) arena::Release(others[i], 16 + 16 * (i % 5));
}

TEST(ObjectArena, LanesKeepTheirBlocksApart) {
  if (!arena::Pooled()) GTEST_SKIP() << "every block is its own allocation in this build";
  void* rest = arena::Allocate(320);
  void* lead = nullptr;
  void* nested = nullptr;
  void* after = nullptr;
  {
    // The scope sets the lane for allocations made while it lives. Scopes nest, so the end of the
    // inner one must bring back Lead and not the default Rest.
    arena::LaneScope scope(arena::Lane::Lead);
    lead = arena::Allocate(320);
    {
      arena::LaneScope inner(arena::Lane::Rest);
      nested = arena::Allocate(320);
    }
    after = arena::Allocate(320);
  }
  EXPECT_EQ(arena::LaneOf(rest), arena::Lane::Rest);
  EXPECT_EQ(arena::LaneOf(lead), arena::Lane::Lead);
  EXPECT_EQ(arena::LaneOf(nested), arena::Lane::Rest);
  EXPECT_EQ(arena::LaneOf(after), arena::Lane::Lead) << "the inner scope did not give its lane back";
  // A block released goes back to its own lane: the other lane does not get it.
  arena::Release(lead, 320);
  // Allocated outside the scopes, so from Rest, while the block just released in Lead is free and
  // would fit.
  void* other = arena::Allocate(320);
  EXPECT_NE(other, lead);
  {
    arena::LaneScope scope(arena::Lane::Lead);
    void* again = arena::Allocate(320);
    EXPECT_EQ(again, lead);
    arena::Release(again, 320);
  }
  for (void* p : {rest, nested, after, other}) arena::Release(p, 320);
}

TEST(ObjectArena, ASpawnedCopyLeadsWithItsTopObjectAndComponentsOnly) {
  if (!arena::Pooled()) GTEST_SKIP() << "every block is its own allocation in this build";
  Runtime rt;
  SceneObject* copy = nullptr;
  rt.RegisterScene("S", [&copy](Runtime& r) {
    SceneObject& tmpl = r.CreateTemplate("Runner");
    tmpl.AddComponent<coretest::Recorder>();
    SceneObject& body = r.CreateObject("Body", &tmpl);
    body.AddComponent<coretest::Recorder>();
    r.CreateObject("Hand", &body).AddComponent<coretest::Recorder>();
    // The builder runs inside the Frame call below, not in LoadScene, so copy stays null until
    // then.
    copy = &r.Spawn(tmpl, &r.CreateObject("Squad"));
  });
  ASSERT_TRUE(rt.LoadScene("S"));
  rt.Frame(1.0 / 60);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(arena::LaneOf(copy), arena::Lane::Lead);
  EXPECT_EQ(arena::LaneOf(copy->Components()[0].get()), arena::Lane::Lead);
  EXPECT_EQ(arena::LaneOf(copy->Parent()), arena::Lane::Rest) << "made, not copied";
  SceneObject* body = copy->Child(0);
  // Checks the Body and then the Hand under it, so the rule is seen to hold at two depths below
  // the top.
  for (SceneObject* part : {body, body->Child(0)}) {
    EXPECT_EQ(arena::LaneOf(part), arena::Lane::Rest) << part->Name();
    EXPECT_EQ(arena::LaneOf(part->Components()[0].get()), arena::Lane::Rest) << part->Name();
  }
}

TEST(ObjectArena, ObjectsAndComponentsGiveBackEveryBlockTheyTook) {
  if (!arena::Pooled()) GTEST_SKIP() << "the sanitizer's own leak check covers this build";
  const size_t before = arena::BlocksOut();
  {
    // The Runtime lives in an inner block so that its destructor has run before the final count.
    Runtime rt;
    rt.RegisterScene("S", [](Runtime& r) {
      SceneObject& tmpl = r.CreateTemplate("Runner");
      r.CreateObject("Body", &tmpl).AddComponent<coretest::Recorder>();
      SceneObject& squad = r.CreateObject("Squad");
      for (int i = 0; i < 50; ++i) r.Spawn(tmpl, &squad);
    });
    ASSERT_TRUE(rt.LoadScene("S"));
    rt.Frame(1.0 / 60);
    // Fifty copies of Runner with its Body make 100 objects, and their 50 Recorders take the count
    // past 100.
    EXPECT_GT(arena::BlocksOut(), before + 100);
    SceneObject* squad = rt.Roots().back().get();
    // Child(i) is right with a rising i because destroyed children keep their index until the
    // frame ends.
    for (int i = 0; i < 20; ++i) rt.Destroy(squad->Child(i));
    rt.Frame(1.0 / 60);
  }
  EXPECT_EQ(arena::BlocksOut(), before);
}

}  // namespace
