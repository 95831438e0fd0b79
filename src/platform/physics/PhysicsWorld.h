// The subsystem for contact detection, bodies and world gravity.
//
// Each physics step, in order:
//   1. dynamic bodies integrate gravity and velocity and move their objects;
//   2. every live volume (enabled, on an active object) gets its world shape; a volume whose
//      placement did not change and that no dynamic body moves counts as static;
//   3. broadphase: a sweep along the axis where the volumes spread most, per pair of layers
//      that collide (so runners of one layer that ignores itself never meet); static pairs
//      are never tested again and keep their last answer;
//   4. exact narrow tests; the new set is diffed against the last step's: enter, stay, exit,
//      in the order of the volumes' registration;
//   5. bodies touching solid volumes are pushed out and stopped;
//   6. reports go to both objects; callbacks may destroy or switch off anything, so each
//      report resolves its volumes again by slot and serial first;
//   7. 2D volumes: every pair, enter only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Vec.h"
#include "platform/physics/Narrowphase.h"

namespace platform {

class Body;
class SceneObject;
class TriggerVolume;
class TriggerVolume2D;

class PhysicsWorld : public Subsystem {
 public:
  static constexpr int kLayerCount = 32;

  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  void PhysicsStep(float stepSeconds) override;

  // World gravity, shared by every body.
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 g) { gravity_ = g; }

  // Whether volumes on layers a and b are tested against each other (all pairs by default).
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Contacts of the last step that still hold: both volumes exist and are live.
  size_t ContactCount() const;
  bool IsTouching(const TriggerVolume& a, const TriggerVolume& b) const;
  // Any volume of one object against any volume of the other.
  bool IsTouching(const SceneObject& a, const SceneObject& b) const;
  size_t Contact2DCount() const;
  bool IsTouching2D(const SceneObject& a, const SceneObject& b) const;

  // What the last step did, for benchmarks and tests.
  struct StepStats {
    int liveVolumes = 0;
    int staticVolumes = 0;
    int candidatePairs = 0;  // pairs the sweep found overlapping along its axis
    int narrowTests = 0;     // of those, pairs whose boxes overlap: tested exactly
    int contacts = 0;
    int sweepAxis = 2;
  };
  const StepStats& LastStepStats() const { return stats_; }

  // Checks the contact sets and the registration tables; for tests after structural changes.
  bool Validate(std::string* why = nullptr) const;

  // The components register themselves; nothing else calls these.
 private:
  friend class Body;
  friend class TriggerVolume;
  friend class TriggerVolume2D;
  void AddVolume(TriggerVolume& v);
  void RemoveVolume(TriggerVolume& v);
  void VolumeSwitchedOn(TriggerVolume& v);
  void VolumeSwitchedOff(TriggerVolume& v);
  void VolumeEdited(TriggerVolume& v);
  void AddBody(Body& b);
  void RemoveBody(Body& b);
  void BodySwitched(Body& b, bool on);
  static void SetBit(std::vector<uint64_t>& bits, uint32_t i, bool on);
  void AddVolume2D(TriggerVolume2D& v);
  void RemoveVolume2D(TriggerVolume2D& v);
  void Volume2DSwitchedOff(TriggerVolume2D& v);

 private:
  static constexpr uint64_t kLayerUnread = ~uint64_t{0};
  // What a volume is made of: its fields, copied when it registers and whenever it is edited.
  // A box's size last: a capsule's refresh never reads it.
  struct VolumeParams {
    int shape = 0;  // a TriggerVolume::Shape
    Vec3 center;
    float radius = 0, height = 0;
    bool isTrigger = true;
    // Made with the fields, for the refresh: the centre is off the object's origin; a size,
    // radius or height is negative.
    bool offset = false;
    bool bad = false;
    Vec3 size;
  };
  // Laid out for the refresh: what it reads and writes for a moving capsule fills the first
  // three cache lines, and a slot starts on a line; the rest (a box's size, the serial) lies
  // in the fourth.
  struct alignas(64) VolumeSlot {
    TriggerVolume* volume = nullptr;
    SceneObject* owner = nullptr;
    // The owner's layer as last read (ownerLayer), and SceneObject::LayerEdits() then: read
    // again only once some layer was set since.
    uint64_t layerSeen = kLayerUnread;
    int64_t bodyStep = -1;  // the step in which a dynamic body last moved this volume
    // What the shape was last made from (parent, localVersion, parentVersion), kept once it held
    // still: while the placement versions hold, and no edit of the volume's fields cleared
    // `placed`, the shape holds too and is not made again.
    const SceneObject* parent = nullptr;
    int layer = 0;
    int ownerLayer = 0;
    uint32_t localVersion = 0;
    uint32_t parentVersion = 0;
    bool live = false;
    bool isStatic = false;
    bool switchedOff = false;  // went off since the last step: its contacts end silently
    bool solid = false;
    bool inTemplate = false;  // on a template for good: never live, never read
    bool placed = false;
    bool sideAxes = true;  // shape.axis[0] and [2] were made from rotation too (a capsule's are not)
    bool warned = false;   // bad content already reported
    WorldShape shape;
    Quat rotation{0, 0, 0, 0};  // the rotation shape.axis was made from; none yet
    Vec3 extent;                // half size of the bounds, kept while the shape only moves
    VolumeParams params;
    uint32_t serial = 0;  // registration order; unique, never reused
  };
  // A volume's world bounds, and its object to tell pairs of one object: what most candidate
  // pairs of the sweep need, packed by slot.
  struct Bounds {
    Aabb box;
    SceneObject* owner = nullptr;
  };
  struct Contact {
    uint64_t key;  // lower serial in the high half: sorting gives registration order
    uint32_t slotLo, slotHi;
  };
  // A volume's interval along the sweep axis, and its bounds across it; written by the
  // refresh in slot order, so the sort and the sweep never go back to the (large, scattered)
  // slots, and the sweep tests its candidates' boxes walking one array.
  struct SweepEntry {
    float lo, hi;
    uint32_t slot;
    uint8_t isStatic;
    uint8_t layer;
    uint8_t live;
    uint8_t unused = 0;
    float crossLo[2] = {0, 0}, crossHi[2] = {0, 0};  // the other two axes, in x, y, z order
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    bool touch;  // a body touches a solid volume: the touch report follows the enter
    Contact c;
  };
  struct Slot2D {
    TriggerVolume2D* volume = nullptr;
    uint32_t serial = 0;
    bool live = false;
    bool switchedOff = false;
    bool warned = false;
    int layer = 0;
    Vec2 center;
  };

  // An object's world placement: the linear part and origin of TransformPoint, the rotation
  // and the lossy scale.
  struct Pose {
    Vec3 linear[3];
    Vec3 origin;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Vec3 Linear(Vec3 v) const { return linear[0] * v.x + linear[1] * v.y + linear[2] * v.z; }
    Vec3 Apply(Vec3 v) const { return origin + Linear(v); }
  };
  void WorldPose(const SceneObject& o, Pose* out);
  static void CopyParams(VolumeSlot& s, const TriggerVolume& v);
  static bool SameParams(const VolumeParams& a, const VolumeParams& b);

  static uint64_t Key(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
  }
  Contact MakeContact(uint32_t slotA, uint32_t slotB) const;
  bool Holds(const Contact& c) const;  // both volumes still registered under the same serials
  bool StillLive(const Contact& c) const;
  TriggerVolume* Resolve(uint32_t slot, uint32_t serial) const;

  void IntegrateBodies(float dt);
  void Integrate(Body& b, float dt);
  void RefreshVolumes();
  // The refresh's pass over the volumes for sweep axis A; the number found live.
  template <int A>
  size_t RefreshAlong();
  // True when the world shape changed. Inlined into the refresh loop so that what it writes
  // is read back from registers, not from stores still in flight.
  [[gnu::always_inline]] inline bool ComputeShape(VolumeSlot& s, Aabb& box);
  // True when nothing the shape is made from changed since it was last kept; gives the parent's
  // world version of the moment.
  [[gnu::always_inline]] inline bool ShapeHolds(const VolumeSlot& s, uint32_t* parentVersion);
  // Keeps what the shape was made from, for ShapeHolds.
  [[gnu::always_inline]] inline void KeepMadeFrom(VolumeSlot& s, uint32_t parentVersion);
  [[gnu::noinline]] void ReportBadShape(VolumeSlot& s);
  static void Prefetch(const VolumeSlot& s);
  void SortAndSplit();
  // Spreads the first n of sorted_ into buckets by the start's high bits, in bucket order.
  void SpreadIntoBuckets(size_t n);
  // Spreads n sort numbers into buckets evenly along [low, high] by their starts, from `from`
  // into `to`; the buckets' rooms are `start` and `bucketAt`.
  static void Spread(const uint64_t* from, uint64_t* to, size_t n, float low, float high,
                     std::vector<uint32_t>& start, std::vector<uint32_t>& bucketAt);
  // Mends n nearly sorted numbers by insertion; past n log n moves a full sort takes over.
  static void MendOrder(uint64_t* nums, size_t n);
  // The list that is not sorted this step but spread into buckets (kNoList: none).
  void ChooseScanList();
  // Its entries' slots and buckets, from the refresh's slots; and the live ones not in order_.
  void CollectScanned();
  // Its fields into the buckets; sorted instead when an interval is not clean (a NaN).
  void BucketScanned();
  // Sorts the scanned list into moving_ after all, for what reads it in order.
  void SortScanned();
  // Whether every partner of the scanned list has a clean interval along the axis (else the
  // sweep's order decides what it meets, as it always did).
  bool PartnersClean() const;
  // Each partner against the buckets of the scanned list it may reach.
  void ScanPartners();
  // Calls visit(entry, first) for each entry of the lists the scanned one meets; `first`: its
  // list came first in its sweep (a lower layer).
  template <class Visit>
  void EachPartner(Visit&& visit) const;
  void NarrowSlots(uint32_t first, uint32_t second);
  // Which of moving_ and still_ an entry goes to, as one number.
  static uint32_t ListOf(uint32_t layer, bool isStatic) { return layer * 2 + (isStatic ? 1 : 0); }
  static uint32_t ListOf(const SweepEntry& e) { return ListOf(e.layer, e.isStatic != 0); }
  // Every few steps: the axis along which the sweep meets the fewest pairs, for the next.
  void ChooseAxis();
  void FindPairs();
  // Pairs of `a` with each of `run`, all overlapping it along the sweep axis.
  void ConsiderRun(const SweepEntry& a, const SweepEntry* run, size_t count);
  void Narrow(const SweepEntry& a, const SweepEntry& b);
  void SweepSelf(const std::vector<SweepEntry>& a);
  // Each list with the longest of its intervals along the axis (rounding included).
  void SweepBoth(const std::vector<SweepEntry>& a, double reachA, const std::vector<SweepEntry>& b,
                 double reachB);
  // From a[i], which ends before x: the first entry that may not.
  static size_t PastEnded(const std::vector<SweepEntry>& a, size_t i, double reach, float x);
  // StillLive, from what this step's refresh found (no callback has run since).
  bool LiveThisStep(const Contact& c) const;
  // Sorts contacts by key, the order the diff merges in; `spare` is room it may use.
  static void SortByKey(std::vector<Contact>& v, std::vector<Contact>& spare);
  void DiffContacts();
  void ResolveBodies();
  void Report();
  void ForgetSkips();
  void Step2D();
  int LayerOf(const SceneObject& o, bool* warned, const char* what);

  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMask_[kLayerCount];
  bool matrixChanged_ = false;
  int64_t step_ = 0;

  std::vector<VolumeSlot> slots_;
  std::vector<uint32_t> freeSlots_;
  // By slot, a bit per volume switched on (enabled on an active object), and per volume live
  // at the last step; the slots the refresh visits, in slot order; slots switched off since.
  std::vector<uint64_t> volumesOn_;
  std::vector<uint64_t> liveBits_;
  std::vector<uint32_t> refresh_;
  std::vector<uint32_t> switchedOff_;
  uint32_t nextSerial_ = 1;
  std::vector<Body*> bodies_;  // null where one was removed
  std::vector<uint32_t> freeBodies_;
  // By body slot, a bit per body switched on (enabled on an active object): only those are
  // stepped, in slot order.
  std::vector<uint64_t> bodiesOn_;

  const SceneObject* cachedParent_ = nullptr;
  Pose cachedParentPose_;
  const SceneObject* versionParent_ = nullptr;
  uint32_t versionOfParent_ = 0;

  int axis_ = 2;
  bool axisChanged_ = true;
  std::vector<SweepEntry> keys_;   // by slot
  std::vector<uint32_t> serials_;  // by slot: the slot's serial, packed for the diff
  std::vector<Bounds> bounds_;     // by slot
  std::vector<uint8_t> listed_;    // by slot: the slot number is in order_
  std::vector<uint32_t> order_;    // live slots sorted along the sweep axis, kept between steps
  size_t liveCount_ = 0;
  std::vector<uint64_t> sorted_;  // the sort's numbers: the start's order above the slot
  // The buckets' room and starts; where last step's inner starts lay (not known while `to`
  // is not past `from`).
  std::vector<uint64_t> spreadRoom_;
  std::vector<uint32_t> spreadStart_;
  std::vector<uint32_t> spreadBucket_;  // each entry's bucket, by its place in sorted_
  float spreadFrom_ = 0;
  float spreadTo_ = 0;
  std::vector<uint32_t> hits_;  // of one run, those whose boxes overlap
  // The largest moving list of a layer that ignores itself (a squad's runners) meets only a few
  // volumes of other layers. Instead of being sorted every step it is spread into buckets along
  // the axis, its fields side by side (four entries to a test), and each of those few volumes
  // tests the buckets it may reach.
  static constexpr uint32_t kNoList = ~uint32_t{0};
  uint32_t scanList_ = kNoList;
  bool scanSorted_ = false;                // moving_ holds the scanned list, sorted, this step
  std::vector<uint32_t> scanSlots_;        // the scanned list's slots, in slot order
  std::vector<uint32_t> scanBucket_;       // and each one's bucket
  std::vector<uint64_t> scanKeys_;         // room for sorting it
  std::vector<uint32_t> fresh_;            // live slots, not scanned, that are not in order_
  size_t scanCount_ = 0, freshCount_ = 0;  // of scanSlots_ and fresh_ (room is kept)
  // The list in slot order, one bucket for all, while at most kDirectReaching partners that
  // do not cover it reach into it (as many did at the last scan).
  static constexpr size_t kDirectReaching = 8;
  bool scanDirect_ = false;
  size_t scanReaching_ = ~size_t{0};
  size_t listSize_[2 * kLayerCount] = {};  // by list: last step's sizes
  // The buckets: where each starts in the fields below (one more at the end), evenly along
  // last step's starts; the longest interval, a little more.
  std::vector<uint32_t> scanStart_;
  std::vector<uint32_t> scanFill_;
  uint32_t scanBuckets_ = 0;
  float scanFrom_ = 0, scanScale_ = 0;
  float scanLowest_ = 0, scanHighest_ = 0;  // where the next step's buckets lie
  float scanLow_ = 0, scanHigh_ = 0;        // the lowest start and the highest end
  double scanReach_ = 0;
  // By bucket, four entries to a test: lo, hi, crossLo[0], crossLo[1], crossHi[0], crossHi[1]
  // as six rows of scanRow_ floats each (the room past the last entry never meets anything),
  // and the slots.
  std::vector<float> scanFields_;
  std::vector<uint32_t> scanSlotAt_;
  size_t scanRow_ = 0;
  struct ScanHit {
    uint32_t first, second;  // slots, in the order the sweep would have tested them
  };
  std::vector<ScanHit> scanHits_;
  // Per layer, in sweep order: volumes that moved (or are new) and volumes that kept still.
  // Two still ones are never swept against each other: their contact stands as it was.
  std::vector<SweepEntry> moving_[kLayerCount];
  std::vector<SweepEntry> still_[kLayerCount];
  uint32_t layersPresent_ = 0;
  double reach_[2 * kLayerCount] = {};  // by list (ListOf): its longest interval, a little more

  // Counts volumes removed or switched off: while it holds, what the refresh found live is.
  uint64_t volumesGone_ = 0;
  std::vector<Contact> contacts_;  // last step's set, sorted by key
  std::vector<Contact> found_;
  std::vector<Contact> sortSpare_;
  std::vector<Event> events_;  // room for the events; the first eventCount_ are this step's
  size_t eventCount_ = 0;
  // By slot: what the owner's sends return at once for, as taken before a report to it, for the
  // volume of that serial (0: none); it holds while `epoch` is skipsEpoch_, which steps whenever
  // ContactHookResets has moved (skipsTaken_ is its value then). Behaviours are attached in most
  // steps of a level: forgetting them all is a step of the count, not a pass over every slot.
  struct ReportSkip {
    uint32_t serial = 0;
    SceneObject::ContactSkip skip;
    uint16_t epoch = 0;  // none is ever 0 while it counts
  };
  std::vector<ReportSkip> skips_;
  uint64_t skipsTaken_ = 0;
  uint16_t skipsEpoch_ = 1;
  StepStats stats_;

  std::vector<Slot2D> slots2D_;
  std::vector<uint32_t> free2D_;
  std::vector<Contact> contacts2D_;  // sorted by key
  std::vector<Contact> found2D_;
};

}  // namespace platform
