// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_game.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "game/shell/state_dump.h"
#include "outcome.h"

namespace morvant::fuzz {

void FuzzHost::ShowRows(int first, int count, const RowPainter& paint) {
  if (DigestsWanted()) {
    TestHost::ShowRows(first, count, paint);  // the whole frame, to Present
  } else {
    ++presentCount;
  }
}

void FuzzHost::Present(const uint32_t* pixels) {
  ++presentCount;
  if (!DigestsWanted()) return;
  Digest d;
  d.Add(shown);
  d.Add(pixels, sizeof(uint32_t) * platform::kScreenWidth * platform::kScreenHeight);
  shown = d.value();
}

void FuzzHost::PlayPcm(const uint8_t* samples, size_t count, int rate) {
  audio.Play(Now(), count, rate);
  pcmRate = rate;
  if (!DigestsWanted()) return;
  Digest d;
  d.Add(shown);
  d.Add(samples, count);
  d.Add(static_cast<uint64_t>(rate));
  shown = d.value();
}

namespace {

// Everything of the platform that outlives a program, through its own interface (its
// private parts are reached the way a program reaches them), while the old backend is
// still there to answer. Only a Quit event could leave a mark that this cannot undo, and
// no fuzz target sends one.
void ResetPlatform(platform::Platform& p, FuzzHost& host) {
  p.SetMode(platform::kModeText);  // screen memory cleared; nothing is shown from now on
  p.video.dac.fill(platform::Rgb6{});
  p.video.attribute.fill(0);
  p.video.colourPaging = false;
  p.video.page = 0;
  p.clockEvent = platform::ClockEvent{};
  p.files = platform::Files{};
  p.random = platform::Random{};
  p.console.colour = 7;
  p.console.Write(" ");  // a line feed written last would pair with the next CR
  p.SetStateReporter(nullptr);
  // Buttons up, then every field of the driver as at start, then no driver at all.
  host.Pointer(platform::kScreenWidth / 2, platform::kScreenHeight / 2, 0);
  p.FlushKeys();
  host.pointingDevice = true;
  p.MouseReset();
  host.pointingDevice = false;
  p.MouseReset();
  // A key taken clears the time of the last frame shown; the button read after it
  // clears the mark that a key was just taken, without waiting.
  host.Key(' ');
  p.Inkey();
  int buttons = 0, x = 0, y = 0;
  p.MouseState(buttons, x, y);
}

// The process's one machine, and whether it has been reset since it was last used (the
// constructed one is reset too before its first input, as every later one is).
FuzzMachine& TheMachine() {
  static FuzzMachine m;
  return m;
}
bool machineReset = false;

void ResetMachine() {
  FuzzMachine& m = TheMachine();
  m.game.reset();
  ResetPlatform(m.platform, *m.host);
  m.host.emplace();  // the platform's reference is to this same object, made anew
  machineReset = true;
}

}  // namespace

MachineForInput::MachineForInput(int mode, bool withGame) : machine_(TheMachine()) {
  if (!machineReset) ResetMachine();
  machineReset = false;
  if (mode == platform::kModeGraphics) {
    machine_.platform.SetMode(platform::kModeGraphics);
    machine_.platform.video.SetIdentityAttributes();
  }
  machine_.platform.random.Seed(8 * 3600.0);
  if (withGame) machine_.game.emplace(machine_.platform);
}

MachineForInput::~MachineForInput() {
  ResetMachine();
}

bool DigestsWanted() {
  static const bool wanted = std::getenv("MORVANT_FUZZ_DIGEST") != nullptr;
  return wanted;
}

void Digest::Add(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash_ ^= bytes[i];
    hash_ *= 0x100000001b3ULL;
  }
}

void PrintDigest(const Digest& d) {
  std::fprintf(stderr, "morvant-fuzz digest %016llx\n", static_cast<unsigned long long>(d.value()));
}

void ReportOutcome(const FuzzMachine& m, int exitCode) {
  if (!DigestsWanted()) return;
  const platform::Platform& p = m.platform;
  const FuzzHost& host = *m.host;
  Digest d;
  for (const auto& plane : p.video.plane) d.Add(plane.data(), plane.size());
  d.Add(p.video.dac.data(), sizeof p.video.dac);
  d.Add(p.video.attribute.data(), p.video.attribute.size());
  d.Add(static_cast<uint64_t>(p.video.mode * 256 + p.video.page * 2 + p.video.colourPaging));
  d.Add(host.text);
  d.Add(host.shown);
  d.Add(static_cast<uint64_t>(host.presentCount));
  d.Add(static_cast<uint64_t>(host.audio.samples()));
  const double now = const_cast<FuzzHost&>(host).Now();
  d.Add(&now, sizeof now);
  d.Add(static_cast<uint64_t>(exitCode));
  if (m.game) {
    d.Add(DumpState(*m.game).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  PrintDigest(d);
}

}  // namespace morvant::fuzz
