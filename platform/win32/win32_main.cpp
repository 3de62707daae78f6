// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_main.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/record/session.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_host.h"
#include "platform/window/desktop_options_store.h"
#include "platform/win32/win32_text.h"
#include "platform/window/desktop_options.h"
#include "setup/setup_program.h"

namespace platform::win32 {
namespace {

// Takes a Windows program from its start to its run and turns its end into an exit code.
// PlayerMain makes and enters the game directory, sets the fallback folder for reads, has
// FirstSettings put a settings file in place and then calls WindowsMain. WindowsMain reads the
// options, opens the host and runs the program through RunMapped, directly or inside a record or
// replay session. The directory must be entered first, since the settings file is looked for
// relative to the current one.
constexpr char kSettingsFile[] = "MORVANT.INI";
constexpr int kSetupWroteDefaults = 20;  // setup's code when no one was there to answer

std::vector<std::string> CommandLine() {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  // The words lie in the one block that LocalFree releases below, so each is copied out as UTF-8
  // first.
  for (int i = 0; i < count; ++i) args.push_back(Narrow(words[i]));
  ::LocalFree(words);
  return args;
}

// A program may end by returning or by throwing. ProgramExit carries its own code and
// QuitRequested counts as 0; other exceptions pass through to the caller.
int RunMapped(const Program& program, Platform& platform) {
  try {
    return program(platform);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const QuitRequested&) {
    return 0;
  }
}

// The box blocks until it is dismissed, so the line on stderr goes out first.
void Tell(const std::string& message) {
  std::fprintf(stderr, "MORVANT: %s\n", message.c_str());
  ::MessageBoxW(nullptr, Wide(message).c_str(), L"MORVANT", MB_OK | MB_ICONERROR);
}

// An empty result means the folder cannot be had; PlayerMain checks for that before it makes
// anything.
std::string LocalAppData() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path))) {
    folder = Narrow(path);
  }
  ::CoTaskMemFree(path);
  return folder;
}

// Only the game directory's own file counts: the programs' folder holds the fresh
// installation's, which reads would otherwise fall back to.
bool InGameDirectory(const char* name) {
  return ::GetFileAttributesW(Wide(std::string(".\\") + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A settings file from before the sound driver was named gets setup's defaults too.
bool SettingsWanted() {
  if (!InGameDirectory(kSettingsFile)) return true;
  const auto bytes = Files().Read(kSettingsFile);
  // The line end is part of the match, so "SDRVPATH=" followed by a value is left alone. A file
  // that is there but cannot be read also gets the defaults.
  return !bytes || std::string(bytes->begin(), bytes->end()).find("SDRVPATH=\r\n") != std::string::npos;
}

// As on Linux: the installer starts from a fresh installation and asks; the game goes
// straight to the title with the settings setup writes when no one is there to answer.
std::string FirstSettings(bool installer) {
  // An empty return means all is well; anything else is the start of a sentence that PlayerMain
  // ends with the directory.
  if (installer) {
    if (InGameDirectory(kSettingsFile)) return {};
    const auto fresh = Files().Read(kSettingsFile);
    if (!fresh || !Files().Write(kSettingsFile, *fresh)) return "no fresh settings file could be written";
    return {};
  }
  if (!SettingsWanted()) return {};
  std::istringstream noAnswers;
  std::ostringstream out, err;
  const int code = morvant::setup::SetupMain(noAnswers, out, err, false);
  // Only 20 says the defaults were written, so even 0 counts as a failure here.
  if (code != kSetupWroteDefaults) {
    return "the setup program could not write MORVANT.INI (code " + std::to_string(code) + ")";
  }
  return {};
}

}  // namespace

int WindowsMain(const Program& program) {
  window::DesktopOptions options = window::OptionsOfGameDirectory();
  std::vector<std::string> args = CommandLine();
  const std::string name = args.empty() ? "MORVANT" : args.front();
  if (!args.empty()) args.erase(args.begin());
  std::string problem;
  const auto session = record::TakeSessionOptions(args, problem);
  // These are bare pointers into name and args, so neither may change while rest is in use.
  std::vector<const char*> rest = {name.c_str()};
  for (const std::string& a : args) rest.push_back(a.c_str());
  // When the session options are refused, ReadCommandLine is not run, so problem keeps the first
  // reason.
  if (!session || !window::ReadCommandLine(static_cast<int>(rest.size()), rest.data(), options, problem)) {
    std::fprintf(stderr, "%s: %s\nusage: %s [--scale=sharp|integer|nearest] %s\n", name.c_str(),
                 problem.c_str(), name.c_str(), record::kSessionUsage);
    return 2;
  }
  Win32Host host(options);
  host.KeepOptionsInGameDirectory(rest.size() > 1);
  if (session->record.empty() && session->replay.empty()) {
    Platform platform(host);
    return RunMapped(program, platform);
  }
  const std::string recorded = record::ProgramName(name.c_str());
  return record::RunSession(
      host, recorded, *session,
      [&](Platform& p, const record::ReplayHost*) { return RunMapped(program, p); }, std::cerr,
      recorded + ": ");
}

int PlayerMain(const Program& program, bool installer) {
  const std::string base = LocalAppData();
  const std::string gameDirectory = base + "\\MORVANT";
  if (base.empty()) {
    Tell("your local application data folder (%LOCALAPPDATA%) cannot be found");
    return 1;
  }
  const std::wstring wide = Wide(gameDirectory);
  // ERROR_ALREADY_EXISTS also comes for a plain file of that name, which the attribute check below
  // turns away.
  if (!::CreateDirectoryW(wide.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    Tell("the game directory " + gameDirectory + " cannot be made");
    return 1;
  }
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  // A junction or link could lead the game's files elsewhere, so it is refused. Entering stands
  // last in the chain, after the checks have passed.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || !::SetCurrentDirectoryW(wide.c_str())) {
    Tell("the game directory " + gameDirectory + " is no folder of its own that can be entered");
    return 1;
  }
  // Must come before FirstSettings, whose installer branch reads the fresh file from this folder.
  SetReadFallbackFolder(ProgramFolder());
  if (const std::string why = FirstSettings(installer); !why.empty()) {
    Tell(why + " in " + gameDirectory + ". Make that folder writable by you, then start again.");
    return 1;
  }
  return WindowsMain(program);
}

}  // namespace platform::win32
