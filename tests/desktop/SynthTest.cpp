/*
 * Judges synthesised clips by measuring their samples, not by comparing them with stored audio.
 * The tests pass a clip name and a length to SynthesiseClip, then check the vector's size,
 * loudness, periodicity and zero crossings. One table supplies the expected lengths and also fixes
 * how many recipes there may be.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/backends/openal/OpenAlSynth.h"

namespace platform {
namespace {

struct Expected {
  const char* name;
  float seconds;
};
// Every clip the game's sound manager names, with the length content gives it.
const Expected kClips[] = {{"pop", 0.15f},      {"thud", 0.25f},     {"click", 0.08f},    {"stomp", 0.4f},
                           {"fireworks", 1.5f}, {"whoosh", 0.6f},    {"alert", 0.8f},     {"crash", 0.9f},
                           {"groan", 1.2f},     {"twang", 0.3f},     {"cheer", 1.4f},     {"clank", 0.35f},
                           {"dying", 1.0f},     {"footsteps", 0.5f}, {"menuMusic", 8.0f}, {"runMusic", 8.0f},
                           {"drums", 4.0f},     {"win", 2.0f},       {"lose", 1.6f}};

// Covers from up to but not including to, cut back to the sample count; an empty range gives 0
// instead of a division by zero.
double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The best normalised autocorrelation over pitch-like lags: near 1 for a tone, near 0 for noise.
double Periodicity(const std::vector<float>& s) {
  size_t n = std::min<size_t>(s.size(), 4096);
  double best = 0;
  // Stopping below n / 2 keeps at least half the samples overlapping at each lag.
  for (size_t lag = 20; lag < 600 && lag < n / 2; ++lag) {
    double num = 0, a = 0, b = 0;
    for (size_t i = 0; i + lag < n; ++i) {
      num += static_cast<double>(s[i]) * s[i + lag];
      // Both energies are summed over the same overlap as num, so a tone that fades out still
      // scores near 1.
      a += static_cast<double>(s[i]) * s[i];
      b += static_cast<double>(s[i + lag]) * s[i + lag];
    }
    // Silence leaves a or b at 0 and so scores 0.
    if (a > 0 && b > 0) best = std::max(best, num / std::sqrt(a * b));
  }
  return best;
}

TEST(Synth, EveryGameClipHasItsOwnAudibleRecipeOfItsLength) {
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(HasSynthRecipe(e.name));
    std::vector<float> s = SynthesiseClip(e.name, e.seconds);
    EXPECT_NEAR(static_cast<double>(s.size()), e.seconds * kSynthRate, 1.0);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(Rms(s), 0.02) << "too quiet to hear";
    EXPECT_LT(std::fabs(s.back()), 0.05f) << "ends on a click";
  }
  // The table has 19 rows, so a recipe added without a row here fails.
  EXPECT_EQ(SynthRecipeNames().size(), std::size(kClips));
}

TEST(Synth, ClipsAreTonesNotNoise) {
  // The clips built from pitched voices repeat at a pitch period; white noise never does.
  for (const char* name : {"pop", "thud", "click", "alert", "groan", "twang", "cheer", "clank", "dying",
                           "win", "lose", "menuMusic", "runMusic"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(Periodicity(SynthesiseClip(name, 1.0f)), 0.6);
  }
  std::vector<float> noise(4096);
  uint32_t x = 7;
  // The product wraps at 32 bits, the shift leaves 24, which a float holds exactly, and the
  // scaling maps them to -1 up to just under 1. The fixed seed repeats the same noise on each run.
  for (float& v : noise) v = static_cast<float>((x = x * 1664525u + 1013904223u) >> 8) / (1 << 24) * 2 - 1;
  EXPECT_LT(Periodicity(noise), 0.2) << "the measure itself must tell noise apart";
}

TEST(Synth, RecipesDifferAndRepeatExactly) {
  // Both ask for 0.15 s, so the vectors can differ only in their samples, not in length.
  std::vector<float> pop = SynthesiseClip("pop", 0.15f), thud = SynthesiseClip("thud", 0.15f);
  EXPECT_NE(pop, thud);
  EXPECT_EQ(pop, SynthesiseClip("pop", 0.15f));
  // A pop falls in pitch: it crosses zero more often at its start than at its end.
  auto crossings = [&](size_t a, size_t b) {
    int c = 0;
    for (size_t i = a + 1; i < b; ++i) c += (pop[i - 1] < 0) != (pop[i] < 0);
    return c;
  };
  size_t third = pop.size() / 3;
  EXPECT_GT(crossings(0, third), crossings(2 * third, pop.size()));
}

TEST(Synth, UnknownNamesAndBadLengthsStillGiveAShortSound) {
  EXPECT_FALSE(HasSynthRecipe("no-such-clip"));
  std::vector<float> s = SynthesiseClip("no-such-clip", 0.3f);
  EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(0.3 * kSynthRate)));
  EXPECT_GT(Rms(s), 0.01);
  // Zero, negative, NaN and infinite lengths must all fall back to 0.2 s.
  for (float bad : {0.0f, -1.0f, NAN, INFINITY})
    EXPECT_EQ(SynthesiseClip("pop", bad).size(), static_cast<size_t>(0.2 * kSynthRate));
}

}  // namespace
}  // namespace platform
