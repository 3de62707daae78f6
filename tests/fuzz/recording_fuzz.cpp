// SPDX-License-Identifier: GPL-3.0-or-later
// A recording as a replay reads it (players share them), played into the game and into
// the launcher's chain on the shipped data files. The data files' checksums are the one
// check left out: with it almost no input would ever be played. A second of recorded
// time ends every replay, as the runner's limit would.
#include <filesystem>
#include <memory>
#include <sstream>

#include "fuzz_dir.h"
#include "game/shell/main_program.h"
#include "launcher/chain/children_inside.h"
#include "outcome.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/runner.h"
#include "platform/platform.h"
#include "platform/record/replay_host.h"
#include "platform/record/session.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Program;

constexpr char kSettings[] =
    "PDEVICE=MOUSE\r\nSDEVICE=1\r\nSDRVPATH=PCVOICE.DRV\r\nMAXCARS=8\r\nMSGACK=KEY\r\n"
    "SCRNSCRL=2\r\nCLOCK=ON\r\nSPEED=30\r\nCREW=ABC\r\n";
constexpr const char* kDataFiles[] = {"MORVANT.TBL", "MORVANT.MIS", "MORVANT.DAT",
                                      "MORVANT.PS1", "MORVANT.PS2", "MORVANT.PS3",
                                      "MORVANT.FSD", "MORVANT.HDR", "PCVOICE.DRV"};

// The directory as a fresh installation has it: the data files and the settings, and
// nothing a replayed run wrote (a save, new settings), so every input starts alike.
void FreshDirectory() {
  static const bool copied = [] {
    morvant::fuzz::EnterScratchDir();
    for (const char* f : kDataFiles) {
      fs::copy_file(fs::path(MORVANT_DIST) / f, f, fs::copy_options::overwrite_existing);
    }
    return true;
  }();
  (void)copied;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    bool data = false;
    for (const char* f : kDataFiles) data = data || name == f;
    if (!data) fs::remove_all(entry.path());
  }
  morvant::fuzz::WriteInput("MORVANT.INI", reinterpret_cast<const uint8_t*>(kSettings),
                            sizeof kSettings - 1);
}

// The program's end: its code, or past the codes a stop at the limit or a parting.
uint64_t Play(const Program& program, platform::record::RecordingReader& reader,
              morvant::fuzz::Digest& d) {
  platform::headless::HeadlessConfig config;
  config.limitSeconds = 1;
  std::ostringstream out, err;
  platform::headless::HeadlessHost host(config, out, err);
  platform::record::ReplayHost replay(host, reader, platform::record::ReplayOptions{});
  platform::Platform p(replay);
  replay.Attach(p);
  host.Attach(p);
  uint64_t end = 0;
  try {
    end = static_cast<uint64_t>(program(p) & 0xFF);
  } catch (const platform::ProgramExit& e) {
    end = static_cast<uint64_t>(e.code & 0xFF);
  } catch (const platform::headless::Stopped&) {
    end = 256;
  } catch (const platform::record::Diverged& diverged) {
    d.Add(diverged.message);
    end = 257;
  }
  d.Add(out.str());
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshDirectory();
  morvant::fuzz::WriteInput("FUZZ.REC", data, size);
  morvant::fuzz::Digest d;
  for (const Program& program :
       {Program(morvant::GameMain), Program(morvant::chain::LauncherWithChildrenInside)}) {
    std::unique_ptr<platform::record::RecordingReader> reader;
    try {
      reader = platform::record::LoadRecording("FUZZ.REC");
    } catch (const platform::record::RecordingError& e) {
      d.Add(e.message);
      break;
    }
    d.Add(Play(program, *reader, d));
    FreshDirectory();
    morvant::fuzz::WriteInput("FUZZ.REC", data, size);
  }
  if (morvant::fuzz::DigestsWanted()) morvant::fuzz::PrintDigest(d);
  return 0;
}
