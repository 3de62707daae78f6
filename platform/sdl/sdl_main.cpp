// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_main.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/installed_game.h"
#include "platform/record/session.h"
#include "platform/sdl/sdl_host.h"
#include "platform/window/desktop_options_store.h"

namespace platform::sdl {
namespace {

// A choice made on the command line holds for the programs this one starts as well.
constexpr char kScaleVariable[] = "MORVANT_SCALE";

void PassScalingOn(const window::DesktopOptions& options) {
  // The order must match the Scaling enumerators, whose values index this list: value 1 passes on
  // "integer". SdlHost::ReloadOptions only tests that the variable exists, so setting it also
  // keeps this run's scaling when the options are read again.
  constexpr const char* kNames[] = {"sharp", "integer", "nearest"};
  setenv(kScaleVariable, kNames[static_cast<int>(options.scaling)], 1);
}

void TakeScalingPassedOn(window::DesktopOptions& options) {
  const char* passed = std::getenv(kScaleVariable);
  // An unset variable or an unknown name leaves the scaling as it was.
  if (auto s = passed ? window::ScalingNamed(passed) : std::nullopt) options.scaling = *s;
}

// Both exceptions become exit codes here, while the caller's host and platform still exist; an
// exception of another type passes through.
int RunMapped(const std::function<int(platform::Platform&)>& program, Platform& platform) {
  try {
    return program(platform);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const QuitRequested&) {
    return 0;
  }
}

}  // namespace

int RunOnDesktop(std::function<int(platform::Platform&)> program, const window::DesktopOptions& options) {
  // The platform is built over the host, so the host comes first and is destroyed last.
  SdlHost host(options);
  Platform platform(host);
  return RunMapped(program, platform);
}

namespace {

int RunInGameDirectory(const std::function<int(platform::Platform&)>& program,
                       const window::DesktopOptions& options) {
  SdlHost host(options);
  host.KeepOptionsInGameDirectory();
  Platform platform(host);
  return RunMapped(program, platform);
}

}  // namespace

namespace {

// The run, recorded or replayed when the command line asks for it.
int RunSession(const std::function<int(platform::Platform&)>& program,
               const window::DesktopOptions& options, const record::SessionOptions& session,
               const std::string& name) {
  SdlHost host(options);
  host.KeepOptionsInGameDirectory();
  return record::RunSession(
      host, name, session,
      [&](Platform& p, const record::ReplayHost*) { return RunMapped(program, p); }, std::cerr,
      name + ": ");
}

}  // namespace

int DesktopMain(int argc, char** argv, std::function<int(platform::Platform&)> program) {
  UseInstalledGame();
  window::DesktopOptions options = window::OptionsOfGameDirectory();
  // Later sources win: the game directory's options, then the inherited variable, then the command
  // line read below.
  TakeScalingPassedOn(options);
  std::string problem;
  // The programs take no options of their own: these are the desktop's, and those for
  // recording a game and replaying it.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  const auto session = record::TakeSessionOptions(args, problem);
  std::vector<const char*> rest = {argc > 0 ? argv[0] : "MORVANT"};
  // These pointers reach into the strings of args, which must stay unchanged while rest is in use.
  for (const std::string& a : args) rest.push_back(a.c_str());
  // When the session options fail, ReadCommandLine is not called, so problem keeps the first
  // message.
  if (!session || !window::ReadCommandLine(static_cast<int>(rest.size()), rest.data(), options, problem)) {
    const char* name = argc > 0 ? argv[0] : "MORVANT";
    std::fprintf(stderr, "%s: %s\nusage: %s [--scale=sharp|integer|nearest] %s\n", name,
                 problem.c_str(), name, record::kSessionUsage);
    return 2;
  }
  // With nothing but the program name left, the variable stays as inherited, and a scaling from
  // the options file is not forced on the programs started from here.
  if (rest.size() > 1) PassScalingOn(options);
  if (session->record.empty() && session->replay.empty()) {
    return RunInGameDirectory(program, options);
  }
  return RunSession(program, options, *session, record::ProgramName(rest[0]));
}

}  // namespace platform::sdl
