// SPDX-License-Identifier: GPL-3.0-or-later
// Makes MORVANT.FSD, the game's sound clips, from their recipe, and the three sound
// driver files. Each clip is a Creative Voice sound data block (8-bit unsigned PCM)
// followed by a terminator block; the file starts with nine offsets counted from its
// 18-byte header. The driver files carry only what the game checks: the signature at
// bytes 3 and 4; the driver itself is part of the platform.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assets/files.h"

namespace {

// Reads the recipe into clips and voices, computes each voice as floating-point samples, mixes a
// clip's voices and packs the clips behind a table of offsets. Read checks the rate and the length
// of each clip before any sound is made, and the later steps divide by that rate without testing
// it. Main writes the sound file first and the driver files after it, so an error stops whatever
// was still to come.
constexpr int kClips = 9;
constexpr size_t kBufferLimit = 28174;  // the game's sound buffer
constexpr size_t kDriverLimit = 18600;

struct Voice {
  std::string wave;
  // Frequencies are in hertz and times in seconds, with start counted from the beginning of the
  // clip. A decay of 0 means none.
  double f0, f1, amp, start, length, attack, release, decay = 0;
};

struct Clip {
  std::string name;
  // Stays negative until a length command sets it, which is how Read tells that a clip is missing.
  double length = -1;
  std::vector<Voice> voices;
};

struct Recipe {
  int rate = 0;
  std::vector<Clip> clips = std::vector<Clip>(kClips);
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("sounds.txt:" + std::to_string(line) + ": " + what);
}

Recipe Read(const std::string& source) {
  Recipe r;
  std::istringstream in(source);
  std::string text;
  // -1 means no clip has begun, so length and voice have nothing to belong to yet; rate is
  // accepted at any point.
  int line = 0, current = -1;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream a(text);
    std::string cmd;
    a >> cmd;
    if (cmd == "rate") {
      if (!(a >> r.rate) || r.rate < 4000 || r.rate > 22000) Fail(line, "rate 4000..22000");
    } else if (cmd == "clip") {
      if (!(a >> current) || current < 0 || current >= kClips) Fail(line, "clip 0..8");
      std::getline(a, r.clips[current].name);
    } else if (current < 0) {
      Fail(line, "expected a clip first");
    } else if (cmd == "length") {
      if (!(a >> r.clips[current].length) || r.clips[current].length <= 0) Fail(line, "length");
    } else if (cmd == "voice") {
      Voice v;
      if (!(a >> v.wave >> v.f0 >> v.f1 >> v.amp >> v.start >> v.length >> v.attack >> v.release))
        Fail(line, "voice WAVE F0 F1 AMP START LEN ATTACK RELEASE [DECAY]");
      // The last number is optional: without it decay stays 0 and the line is still accepted.
      a >> v.decay;
      if (v.wave != "sine" && v.wave != "square" && v.wave != "saw" && v.wave != "noise")
        Fail(line, "unknown wave " + v.wave);
      r.clips[current].voices.push_back(v);
    } else {
      Fail(line, "unknown command " + cmd);
    }
  }
  if (r.rate == 0) throw std::runtime_error("sounds.txt: no rate");
  for (int k = 0; k < kClips; ++k)
    if (r.clips[k].length <= 0)
      throw std::runtime_error("sounds.txt: clip " + std::to_string(k) + " missing");
  return r;
}

// The same recipe gives the same bytes everywhere: the noise is our own generator.
struct Noise {
  uint32_t state = 0x2545F491;
  double Next() {
    // Unsigned arithmetic wraps at 32 bits by the rules of the language, so the sequence is the
    // same on each platform.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits, 0 to 16777215, divided by 2^23 and moved down by 1, give values from -1
    // to just under 1.
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// The attack and release ramps are combined by taking the lower, so they may overlap in a short
// voice. With length 1, attack 0.1 and release 0.2, the level is 0.5 both at t = 0.05 and at t =
// 0.9. The decay then multiplies this, down to about 0.37 when t equals v.decay.
double Envelope(const Voice& v, double t) {
  double e = 1;
  if (v.attack > 0 && t < v.attack) e = t / v.attack;
  const double left = v.length - t;
  if (v.release > 0 && left < v.release) e = std::min(e, left / v.release);
  if (v.decay > 0) e *= std::exp(-t / v.decay);
  return std::max(0.0, e);
}

std::vector<double> Synthesize(const Voice& v, int rate, size_t samples) {
  std::vector<double> out(samples, 0.0);
  // Made afresh for each voice, so a noise voice does not change when others are added or
  // reordered.
  Noise noise;
  double phase = 0, filtered = 0;
  const size_t from = static_cast<size_t>(std::lround(v.start * rate));
  const size_t count = static_cast<size_t>(std::lround(v.length * rate));
  // A voice that reaches past the end of its clip is cut off there.
  for (size_t i = 0; i < count && from + i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch glides in a straight line: from 100 to 200 over 2 seconds it is 150 after 1
    // second. For noise this is the cutoff of the filter instead.
    const double f = v.f0 + (v.f1 - v.f0) * t / v.length;
    double s;
    if (v.wave == "noise") {
      const double k = 1 - std::exp(-2 * M_PI * f / rate);  // one-pole low-pass
      filtered += k * (noise.Next() - filtered);
      s = filtered * 1.6;
    } else {
      // The phase is summed step by step, not computed from f * t, so that a gliding pitch moves
      // on without jumps. Dropping the whole part keeps it in 0..1, as the square and saw shapes
      // need.
      phase += f / rate;
      phase -= std::floor(phase);
      if (v.wave == "sine")
        s = std::sin(2 * M_PI * phase);
      else if (v.wave == "square")
        s = phase < 0.5 ? 1 : -1;
      else
        s = 2 * phase - 1;
    }
    out[from + i] = s * v.amp * Envelope(v, t);
  }
  return out;
}

std::vector<uint8_t> ClipBlock(const Clip& clip, int rate) {
  const size_t samples = static_cast<size_t>(std::lround(clip.length * rate));
  std::vector<double> mix(samples, 0.0);
  for (const Voice& v : clip.voices) {
    const std::vector<double> one = Synthesize(v, rate, samples);
    for (size_t i = 0; i < samples; ++i) mix[i] += one[i];
  }
  const size_t length = samples + 2;  // time constant and pack bytes count too
  // Block type 1, a 24-bit length with the low byte first, the time constant and the pack byte, 0
  // for plain 8-bit samples. For 10,000 samples the length is 10,002, stored as 12 27 00. The time
  // constant is 131 at a rate of 8000; the lowest rate Read accepts, 4000, gives 6, so it fits a
  // byte.
  std::vector<uint8_t> out = {1,
                              static_cast<uint8_t>(length & 0xFF),
                              static_cast<uint8_t>((length >> 8) & 0xFF),
                              static_cast<uint8_t>(length >> 16),
                              static_cast<uint8_t>(256 - 1000000 / rate),
                              0};
  for (double s : mix) {
    // Voices are simply added and may together pass full level; without the clamp the byte would
    // wrap. -1 becomes 1, silence 128 and 1 becomes 255.
    const double c = std::max(-1.0, std::min(1.0, s));
    out.push_back(static_cast<uint8_t>(std::lround(128 + 127 * c)));
  }
  out.push_back(0);  // terminator block
  return out;
}

std::vector<uint8_t> BuildFsd(const Recipe& r) {
  std::vector<uint8_t> header, data;
  for (const Clip& clip : r.clips) {
    // The offset is taken before the clip's block is appended, so it is where that block begins. A
    // first clip of 1000 samples makes 1007 bytes, with its header and terminator, and the second
    // offset is 1007.
    header.push_back(static_cast<uint8_t>(data.size() & 0xFF));
    header.push_back(static_cast<uint8_t>(data.size() >> 8));
    const std::vector<uint8_t> block = ClipBlock(clip, r.rate);
    data.insert(data.end(), block.begin(), block.end());
  }
  header.insert(header.end(), data.begin(), data.end());
  // This limit also keeps the offsets within their two bytes: data long enough to overflow one is
  // refused here.
  if (header.size() > kBufferLimit)
    throw std::runtime_error("MORVANT.FSD takes " + std::to_string(header.size()) +
                             " bytes, more than the game's 28,174");
  return header;
}

std::vector<uint8_t> DriverFile(const std::string& signature, const std::string& what) {
  // The three letters of "DRV" put the signature at bytes 3 and 4, counted from 0. The closing
  // 0x1A is the DOS end-of-text mark.
  std::string text = "DRV" + signature + " MORVANT SOUND DRIVER FILE: " + what +
                     ". THE DRIVER ITSELF IS BUILT INTO THE GAME.\r\n\x1A";
  if (text.size() > kDriverLimit) throw std::runtime_error("driver file too large");
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOUNDS.txt DIST_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::string dir = argv[2];
    // The clips are complete before WriteBytes opens the output, so a faulty recipe leaves an
    // existing file as it was.
    assets::WriteBytes(dir + "/MORVANT.FSD", BuildFsd(Read(assets::ReadText(argv[1]))));
    assets::WriteBytes(dir + "/CTVOICE.DRV", DriverFile("CT", "SOUND BLASTER CARDS"));
    assets::WriteBytes(dir + "/PCVOICE.DRV", DriverFile("PC", "PC SPEAKER"));
    assets::WriteBytes(dir + "/GEVOICE.DRV", DriverFile("GE", "OTHER SOUND CARDS"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MORVANT.FSD: %s\n", e.what());
    return 1;
  }
  return 0;
}
