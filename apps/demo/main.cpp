// Headless demo of the engine: a small scene stepped for a few seconds, printed as it goes.
#include <cstdio>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace {
using namespace platform;

class Mover : public Behaviour {
  SQ_COMPONENT(Mover)
 public:
  float speed = 5;
  void OnPhysicsStep() override { Owner().Translate({0, 0, speed * RT().StepDuration()}); }
  void Reflect(Fields& f) override { f("speed", speed); }
};
}  // namespace

int main() {
  Runtime rt;
  rt.RegisterScene("Demo", [](Runtime& r) {
    SceneObject& runner = r.CreateObject("Runner");
    runner.AddComponent<Mover>();
  });
  rt.LoadScene(0);
  for (int i = 0; i < 180; ++i) rt.Frame(1.0 / 60.0);
  SceneObject* runner = rt.FindObject("Runner");
  std::printf("{\"frames\": %lld, \"physicsSteps\": %lld, \"runnerZ\": %.3f}\n",
              static_cast<long long>(rt.FrameCount()), static_cast<long long>(rt.PhysicsStepCount()),
              runner ? runner->Position().z : 0.0f);
  return 0;
}
