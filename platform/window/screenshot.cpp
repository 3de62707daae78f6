// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/screenshot.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace platform::window {
namespace {

namespace fs = std::filesystem;

// Our paths are UTF-8; Windows would read a narrow one in its ANSI code page.
fs::path Native(const std::string& utf8) {
#ifdef _WIN32
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return utf8;
#endif
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(Native(path), error);
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A value of user-dirs.dirs: "$HOME/rest" or "/absolute", in double quotes.
std::optional<std::string> UserDirValue(std::string_view value, const std::string& home) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  constexpr std::string_view kHome = "$HOME";
  if (value.substr(0, kHome.size()) == kHome &&
      (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    return home + std::string(value.substr(kHome.size()));
  }
  if (!value.empty() && value.front() == '/') return std::string(value);
  return std::nullopt;
}

std::optional<std::string> FromUserDirsFile(const std::string& path, const std::string& home) {
  std::ifstream in(path);
  std::string line;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  std::optional<std::string> found;
  // Read a bounded amount: the file is a few lines.
  for (int n = 0; n < 200 && std::getline(in, line); ++n) {
    std::string_view l = line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.substr(0, kKey.size()) == kKey) found = UserDirValue(l.substr(kKey.size()), home);
  }
  return found;
}

}  // namespace

std::string PicturesFolder(const std::function<const char*(const char*)>& variable,
                           const std::string& fallback) {
  const char* homeVar = variable("HOME");
  const std::string home = homeVar ? WithoutSlash(homeVar) : "";
  std::optional<std::string> folder;
  if (const char* set = variable("XDG_PICTURES_DIR"); set && set[0] == '/') folder = set;
  if (!folder && !home.empty()) {
    const char* config = variable("XDG_CONFIG_HOME");
    const std::string base = config && config[0] == '/' ? config : home + "/.config";
    folder = FromUserDirsFile(base + "/user-dirs.dirs", home);
  }
  // The XDG tools set a folder to the home itself to say there is none.
  if (folder && WithoutSlash(*folder) != home && IsDirectory(*folder)) return WithoutSlash(*folder);
  return fallback;
}

std::string ScreenshotName(const std::tm& local, int clash) {
  char name[64];
  std::snprintf(name, sizeof name, "MORVANT-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string out = name;
  if (clash > 1) out += "-" + std::to_string(clash);
  return out + ".png";
}

std::optional<std::string> SaveScreenshot(const std::string& folder, const std::tm& local,
                                          const std::function<bool(const std::string&)>& write) {
  std::string temporary = folder + "/.MORVANT-shot-XXXXXX";
#ifdef _WIN32
  temporary = folder + "/.MORVANT-shot-" + std::to_string(std::rand()) + ".png";
#else
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::nullopt;
  ::close(fd);
#endif
  std::error_code ignored;
  if (!write(temporary)) {
    fs::remove(Native(temporary), ignored);
    return std::nullopt;
  }
  std::optional<std::string> made;
  // A hard link takes a name only when it is free, and a whole file with it.
  for (int clash = 1; clash < 100 && !made; ++clash) {
    const std::string path = folder + "/" + ScreenshotName(local, clash);
    std::error_code error;
    fs::create_hard_link(Native(temporary), Native(path), error);
    if (!error) {
      made = path;
    } else if (error != std::errc::file_exists) {
      // A file system without hard links: the name taken if it is still free.
      std::error_code renamed;
      if (!fs::exists(Native(path), ignored)) fs::rename(Native(temporary), Native(path), renamed);
      if (!renamed && !fs::exists(Native(temporary), ignored)) made = path;
      break;
    }
  }
  fs::remove(Native(temporary), ignored);
  return made;
}

}  // namespace platform::window
