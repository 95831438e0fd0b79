/*
 * Builds clip samples from named recipes. SynthesiseClip allocates a silent buffer and wraps it in
 * a Synth, and the matching recipe layers tones and filtered noise into it by addition, so the
 * order of layers does not change the mix beyond rounding and the noise sequence. The finished mix
 * is scaled down if its peak is too high. The recipe table is the single source for lookups and
 * for the list of names.
 */
#include "platform/backends/openal/OpenAlSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace platform {

namespace {
constexpr double kTau = 6.283185307179586;

// One voice of a recipe: adds its signal into `out` from `start` seconds.
struct Synth {
  std::vector<float>& out;
  int rate;
  // Each Synth starts from the same seed, so a clip comes out the same every time; successive
  // noise layers within one recipe continue the sequence.
  uint32_t noiseState = 12345;

  size_t Index(double t) const { return static_cast<size_t>(std::max(0.0, t) * rate); }
  double Noise() {
    noiseState = noiseState * 1664525u + 1013904223u;
    // The upper 24 bits are used because the low bits of such a generator repeat quickly; the
    // result lies in [-1, 1).
    return static_cast<double>(noiseState >> 8) / static_cast<double>(1 << 24) * 2 - 1;
  }
  // A tone whose frequency glides from f0 to f1 over its length, shaped by an attack and an
  // exponential decay. `shape`: 0 sine, 1 triangle, 2 soft square.
  void Tone(double start, double length, double f0, double f1, double gain, double decay, int shape = 0,
            double attack = 0.005) {
    double phase = 0;
    // The end is cut to the buffer, and a negative length puts b at or before a, so nothing is
    // written.
    size_t a = Index(start), b = std::min(out.size(), Index(start + length));
    for (size_t i = a; i < b; ++i) {
      double t = static_cast<double>(i - a) / rate;
      // The glide is linear in hertz: the pop, 900 to 280 over 0.15 s, passes 590 at 0.075 s.
      double f = f0 + (f1 - f0) * (t / length);
      // Summing the phase step by step keeps the wave continuous while the frequency moves.
      phase += kTau * f / rate;
      double s = std::sin(phase);
      // The arcsine of a sine is made of straight lines, and 2/pi scales it back to [-1, 1].
      if (shape == 1) s = 2 / kPiD() * std::asin(s);
      if (shape == 2) s = std::tanh(3 * s);
      // With a decay of 28 the level falls to about 37% every 1/28 s.
      double env = std::min(1.0, t / attack) * std::exp(-t * decay);
      // A short fade at the end so no voice stops on a click.
      env *= std::min(1.0, (length - t) / 0.01);
      out[i] += static_cast<float>(s * env * gain);
    }
  }
  // Noise through a one-pole low-pass (higher `smooth` is darker), with an envelope.
  void Hiss(double start, double length, double gain, double smooth, double attack, double decay) {
    double lp = 0;
    size_t a = Index(start), b = std::min(out.size(), Index(start + length));
    for (size_t i = a; i < b; ++i) {
      double t = static_cast<double>(i - a) / rate;
      // Each sample moves the output a share of the way to fresh noise: all of it at a smooth of
      // 0, only 7% at 0.93.
      lp += (Noise() - lp) * (1 - smooth);
      double env = std::min(1.0, t / attack) * std::exp(-t * decay) * std::min(1.0, (length - t) / 0.01);
      out[i] += static_cast<float>(lp * env * gain);
    }
  }
  static constexpr double kPiD() { return 3.141592653589793; }
};

double Note(int semitonesFromA4) {
  // Twelve semitones double the pitch: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A looping tune: chords and a melody on a grid of beats, with optional kick and hat.
void Tune(Synth& s, double seconds, double bpm, const std::vector<int>& roots, const std::vector<int>& melody,
          bool drums, double melodyGain) {
  double beat = 60.0 / bpm;
  // Only whole beats are laid down: at 96 bpm a beat is 0.625 s, so 10 s holds exactly 16, while a
  // leftover fraction gets no new notes.
  int beats = static_cast<int>(seconds / beat);
  for (int i = 0; i < beats; ++i) {
    double t = i * beat;
    // A chord lasts four beats, and both lists wrap round when the tune outlasts them.
    int root = roots[static_cast<size_t>(i / 4) % roots.size()];
    // The bass sits two octaves below the root and rings for 1.9 beats, nearly until its next note
    // two beats later.
    if (i % 2 == 0) s.Tone(t, beat * 1.9, Note(root - 24), Note(root - 24), 0.22, 2.5, 1);
    // Offsets 0, 4 and 7 make a major triad on the root.
    for (int n : {0, 4, 7}) s.Tone(t, beat * 0.95, Note(root + n), Note(root + n), 0.05, 3, 1);
    int m = melody[static_cast<size_t>(i) % melody.size()];
    // Melody entries are semitones above the current root, raised an octave; -100 or lower is a
    // rest.
    if (m > -100) s.Tone(t, beat * 0.9, Note(root + m + 12), Note(root + m + 12), melodyGain, 4, 0);
    if (drums) {
      if (i % 2 == 0) s.Tone(t, 0.18, 120, 45, 0.5, 18);
      s.Hiss(t + beat * 0.5, 0.05, 0.08, 0.2, 0.001, 60);
    }
  }
}

using Recipe = std::function<void(Synth&, double)>;
struct Named {
  const char* name;
  Recipe make;
};

// The table is built on the first call and then shared.
const std::vector<Named>& Recipes() {
  static const std::vector<Named> kRecipes = {
      {"pop", [](Synth& s, double) { s.Tone(0, 0.15, 900, 280, 0.8, 28); }},
      {"thud",
       [](Synth& s, double) {
         s.Tone(0, 0.25, 95, 42, 0.9, 14);
         s.Hiss(0, 0.04, 0.25, 0.6, 0.001, 80);
       }},
      {"click", [](Synth& s, double) { s.Tone(0, 0.08, 2200, 1800, 0.5, 60, 2, 0.001); }},
      {"stomp",
       [](Synth& s, double) {
         s.Tone(0, 0.4, 70, 38, 1.0, 9);
         s.Hiss(0, 0.08, 0.3, 0.8, 0.001, 40);
       }},
      {"fireworks",
       [](Synth& s, double len) {
         // Rising whistles, each ending in a bang.
         for (int i = 0; i < 3; ++i) {
           double t = i * 0.45;
           s.Tone(t, 0.3, 700 + 150 * i, 1900 + 200 * i, 0.25, 1, 0, 0.02);
           // A bang is cut to the time left. In a 1 s clip the third would start at 1.2 s with a
           // length of -0.2, so it is skipped.
           s.Tone(t + 0.3, std::min(0.5, len - t - 0.3), 160, 60, 0.6, 9);
           s.Hiss(t + 0.3, std::min(0.45, len - t - 0.3), 0.35, 0.5, 0.001, 10);
         }
       }},
      {"whoosh",
       [](Synth& s, double len) {
         // The attack is a share of the length, so the swell keeps its shape in short and long
         // clips.
         s.Hiss(0, len, 0.6, 0.93, len * 0.45, 2.5);
         s.Tone(0, len, 300, 120, 0.2, 3, 0, len * 0.4);
       }},
      {"alert",
       [](Synth& s, double len) {
         // The two pitches alternate every 0.2 s, each sounding for 0.18 s to leave a small gap.
         for (int i = 0; i * 0.2 < len; ++i)
           s.Tone(i * 0.2, 0.18, i % 2 ? 660 : 880, i % 2 ? 660 : 880, 0.35, 3, 2);
       }},
      {"crash",
       [](Synth& s, double len) {
         s.Tone(0, len, 120, 40, 0.8, 4);
         s.Hiss(0, len, 0.5, 0.75, 0.002, 5);
         s.Tone(0.05, 0.4, 60, 30, 0.6, 8);
       }},
      {"groan",
       [](Synth& s, double len) {
         for (int h = 1; h <= 4; ++h) s.Tone(0, len, 115.0 * h, 68.0 * h, 0.35 / h, 1.2, 0, 0.1);
       }},
      {"twang",
       [](Synth& s, double len) {
         // A plucked string: a burst of noise through a tuned delay line.
         size_t period = static_cast<size_t>(s.rate / 196.0);
         std::vector<double> line(period);
         for (double& v : line) v = s.Noise();
         size_t n = std::min(s.out.size(), s.Index(len));
         for (size_t i = 0; i < n; ++i) {
           size_t k = i % period;
           double v = line[k];
           // Averaging neighbours wears away high frequencies first and 0.996 drains the rest, so
           // the string grows duller as it fades.
           line[k] = 0.5 * (v + line[(k + 1) % period]) * 0.996;
           s.out[i] += static_cast<float>(0.7 * v);
         }
       }},
      {"cheer",
       [](Synth& s, double len) {
         // A bright major arpeggio up, then the chord held.
         const int steps[] = {3, 7, 10, 15};
         for (int i = 0; i < 4; ++i)
           s.Tone(i * 0.12, len - i * 0.12, Note(steps[i]), Note(steps[i]), 0.22, 1.6, 1);
         s.Tone(0.5, len - 0.5, Note(15), Note(15), 0.15, 1.2, 0, 0.05);
       }},
      {"clank",
       [](Synth& s, double len) {
         // Higher partials start quieter and decay faster.
         for (double p : {1.0, 2.76, 5.40, 8.93})
           s.Tone(0, len, 420 * p, 420 * p, 0.3 / p, 9 + 2 * p, 0, 0.001);
       }},
      {"dying",
       [](Synth& s, double len) {
         s.Tone(0, len, 620, 140, 0.4, 1.5, 1);
         // The slight detuning makes a slow beating against the first tone, from 5 Hz at the start
         // to 2 Hz at the end.
         s.Tone(0, len, 625, 142, 0.15, 1.5, 0);
       }},
      {"footsteps",
       [](Synth& s, double len) {
         // The steps fall at 0 and at half the length; the test rejects any step that would not
         // fit whole.
         for (double t = 0; t + 0.12 <= len; t += len / 2) {
           s.Tone(t, 0.12, 130, 70, 0.45, 30);
           s.Hiss(t, 0.05, 0.12, 0.7, 0.001, 70);
         }
       }},
      {"menuMusic",
       [](Synth& s, double len) {
         Tune(s, len, 96, {3, -2, 0, -4}, {0, 4, 7, 4, 12, 7, 4, 7}, false, 0.12);
       }},
      {"runMusic",
       [](Synth& s, double len) {
         Tune(s, len, 132, {0, 5, 7, 5}, {7, 12, 7, 4, 7, 9, 7, 4}, true, 0.1);
       }},
      {"drums",
       [](Synth& s, double len) {
         const double beat = 60.0 / 120;
         for (int i = 0; i * beat < len; ++i) {
           double t = i * beat;
           s.Tone(t, 0.2, 110, 42, 0.8, 16);
           // The comma keeps both snare layers under the if, so they sound on odd beats only.
           if (i % 2) s.Hiss(t, 0.15, 0.35, 0.3, 0.001, 25), s.Tone(t, 0.1, 220, 180, 0.2, 30);
           s.Hiss(t + beat / 2, 0.04, 0.1, 0.1, 0.001, 80);
         }
       }},
      {"win",
       [](Synth& s, double len) {
         const int steps[] = {3, 7, 10, 15, 10, 15};
         const double at[] = {0, 0.15, 0.3, 0.45, 0.75, 0.9};
         for (int i = 0; i < 6; ++i)
           s.Tone(at[i], std::min(len - at[i], i == 5 ? 1.1 : 0.3), Note(steps[i]), Note(steps[i]), 0.3,
                  i == 5 ? 1.5 : 5, 2);
       }},
      {"lose",
       [](Synth& s, double len) {
         const int steps[] = {3, 2, 1, 0};
         for (int i = 0; i < 4; ++i) {
           double t = i * 0.3;
           // The last note fills the rest of the clip and sags a semitone, from 220 Hz to about
           // 208.
           double l = i == 3 ? len - t : 0.3;
           s.Tone(t, l, Note(steps[i] - 12), Note(steps[i] - 12 - (i == 3 ? 1 : 0)), 0.35, i == 3 ? 1.8 : 4,
                  1);
         }
       }},
  };
  return kRecipes;
}
}  // namespace

const std::vector<std::string>& SynthRecipeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Named& r : Recipes()) n.emplace_back(r.name);
    return n;
  }();
  return names;
}

bool HasSynthRecipe(const std::string& name) {
  for (const Named& r : Recipes())
    if (name == r.name) return true;
  return false;
}

std::vector<float> SynthesiseClip(const std::string& name, float seconds, int rate) {
  // A zero, negative or non-finite length becomes 0.2 s.
  double len = std::isfinite(seconds) && seconds > 0 ? seconds : 0.2;
  rate = rate > 0 ? rate : kSynthRate;
  // The samples must start at zero because recipes only add to them.
  std::vector<float> out(static_cast<size_t>(std::lround(len * rate)));
  Synth s{out, rate};
  bool found = false;
  for (const Named& r : Recipes())
    if (name == r.name) {
      r.make(s, len);
      found = true;
    }
  if (!found) s.Tone(0, len, 520, 520, 0.25, 12);
  // Mixed voices can add past full scale; bring the peak back in range.
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // One factor for the whole clip keeps the layers' balance: a peak of 1.9 halves everything.
  // Quieter clips are left as they are.
  if (peak > 0.95f)
    for (float& v : out) v *= 0.95f / peak;
  return out;
}

}  // namespace platform
