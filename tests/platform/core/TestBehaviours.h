// Behaviours that record what the engine did to them, for the core tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace coretest {

using namespace platform;

// Every hook appends "<name>.<hook>" to a shared journal.
class Recorder : public Behaviour {
  SQ_COMPONENT(Recorder)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  int frames = 0;
  int steps = 0;

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnDestroy() override { Note("destroy"); }
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++steps; }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

inline Recorder& AddRecorder(SceneObject& o, std::vector<std::string>& journal, std::string label) {
  auto& r = o.AddComponent<Recorder>();
  r.journal = &journal;
  r.label = std::move(label);
  return r;
}

}  // namespace coretest
