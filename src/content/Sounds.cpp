/*
 * Hands out one shared clip per name: the first request makes it with a length from a small table
 * and caches it, and later requests return the same pointer.
 */
#include "content/Sounds.h"

#include <map>
#include <mutex>

namespace content {

namespace {
struct Entry {
  const char* name;
  float seconds;
};
// Lengths of the effects and loops; the desktop build synthesises their sound.
constexpr Entry kClips[] = {
    {"pop", 0.15f},     {"thud", 0.25f},  {"click", 0.08f}, {"stomp", 0.4f},     {"fireworks", 1.5f},
    {"whoosh", 0.6f},   {"alert", 0.8f},  {"crash", 0.9f},  {"groan", 1.2f},     {"twang", 0.3f},
    {"cheer", 1.4f},    {"clank", 0.35f}, {"dying", 1.0f},  {"footsteps", 0.5f}, {"menuMusic", 8.0f},
    {"runMusic", 8.0f}, {"drums", 4.0f},  {"win", 2.0f},    {"lose", 1.6f},
};
}  // namespace

platform::SoundClipPtr Clip(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, platform::SoundClipPtr> cache;
  // Held over lookup and insertion, so two threads asking for one new name share a single clip.
  std::lock_guard<std::mutex> lock(mu);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // Kept when the table lacks the name.
  float seconds = 0.2f;
  for (const Entry& e : kClips)
    if (name == e.name) seconds = e.seconds;
  platform::SoundClipPtr clip = platform::MakeSoundClip(name, seconds);
  cache.emplace(name, clip);
  return clip;
}

}  // namespace content
