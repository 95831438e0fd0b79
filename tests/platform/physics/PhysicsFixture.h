// A small scene for physics tests: named objects with volumes and a behaviour that writes
// every contact it gets to a shared journal ("A enter B").
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/physics/TriggerVolume2D.h"

namespace physics_test {

using namespace platform;

struct Journal {
  std::vector<std::string> lines;
};

class Recorder : public Behaviour {
  SQ_COMPONENT(Recorder)

 public:
  Journal* journal = nullptr;
  // Runs after the entry is written; tests use it to destroy or switch things off.
  std::function<void(Recorder&, SceneObject&)> onEnter;

  void OnContactEnter(SceneObject& o) override {
    Write("enter", o);
    if (onEnter) onEnter(*this, o);
  }
  void OnContactStay(SceneObject& o) override { Write("stay", o); }
  void OnContactExit(SceneObject& o) override { Write("exit", o); }
  void OnBodyTouch(SceneObject& o) override { Write("touch", o); }
  void OnContact2D(SceneObject& o) override { Write("2d", o); }

 private:
  void Write(const char* what, SceneObject& o) {
    if (journal) journal->lines.push_back(Owner().Name() + " " + what + " " + o.Name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  using Lines = std::vector<std::string>;

  SceneObject& Object(const std::string& name, Vec3 pos, SceneObject* parent = nullptr) {
    SceneObject& o = rt.CreateObject(name, parent);
    o.SetPosition(pos);
    o.AddComponent<Recorder>().journal = &journal;
    return o;
  }
  SceneObject& Box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}) {
    SceneObject& o = Object(name, pos);
    o.AddComponent<TriggerVolume>().SetBox({}, size);
    return o;
  }
  SceneObject& Capsule(const std::string& name, Vec3 pos, float radius = 0.5f, float height = 2) {
    SceneObject& o = Object(name, pos);
    o.AddComponent<TriggerVolume>().SetCapsule({}, radius, height);
    return o;
  }
  static TriggerVolume& Vol(SceneObject& o) { return *o.GetComponent<TriggerVolume>(); }

  // One frame of one physics step; the lines written during it.
  Lines Step() {
    journal.lines.clear();
    rt.Frame(0.02);
    std::string why;
    EXPECT_TRUE(rt.Physics().Validate(&why)) << why;
    EXPECT_TRUE(rt.Validate(&why)) << why;
    return journal.lines;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  Runtime rt;
  Journal journal;
};

}  // namespace physics_test
