#include "platform/sdl/sdl_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/sdl_host.h"

namespace platform::sdl {
namespace {

DesktopOptions OptionsOfGameDirectory() {
  DesktopOptions options;
  auto bytes = Files().Read(kDesktopOptionsFile);
  if (!bytes) return options;
  std::vector<std::string> problems;
  ReadDesktopOptions(std::string(bytes->begin(), bytes->end()), options, problems);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return options;
}

// A choice made on the command line holds for the programs this one starts as well.
constexpr char kScaleVariable[] = "MORVANT_SCALE";

void PassScalingOn(const DesktopOptions& options) {
  constexpr const char* kNames[] = {"sharp", "integer", "nearest"};
  setenv(kScaleVariable, kNames[static_cast<int>(options.scaling)], 1);
}

void TakeScalingPassedOn(DesktopOptions& options) {
  const char* passed = std::getenv(kScaleVariable);
  if (auto s = passed ? ScalingNamed(passed) : std::nullopt) options.scaling = *s;
}

}  // namespace

int RunOnDesktop(std::function<int(platform::Platform&)> program, const DesktopOptions& options) {
  SdlHost host(options);
  Platform platform(host);
  try {
    return program(platform);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const QuitRequested&) {
    return 0;
  }
}

int DesktopMain(int argc, char** argv, std::function<int(platform::Platform&)> program) {
  DesktopOptions options = OptionsOfGameDirectory();
  TakeScalingPassedOn(options);
  std::string problem;
  if (!ReadCommandLine(argc, argv, options, problem)) {
    const char* name = argc > 0 ? argv[0] : "MORVANT";
    std::fprintf(stderr, "%s: %s\nusage: %s [--scale=sharp|integer|nearest]\n", name,
                 problem.c_str(), name);
    return 2;
  }
  if (argc > 1) PassScalingOn(options);
  return RunOnDesktop(std::move(program), options);
}

}  // namespace platform::sdl
