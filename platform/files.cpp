// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>

namespace platform {

namespace {

constexpr size_t kPieceBytes = 65536;
constexpr size_t kTempTargetChars = 200;  // so that the new file's name stays a legal one
constexpr size_t kTempRandomChars = 10;
constexpr int kTempAttempts = 100;
constexpr time_t kStaleSeconds = 60;

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

// Where the installed game is; empty folders: there is none.
struct InstalledGame {
  std::string data;
  std::string programs;
};

InstalledGame& Installed() {
  static InstalledGame installed;
  return installed;
}

// A name in a folder; the empty folder is the current directory.
std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name of every regular file of a folder, in directory order.
template <typename Visit>
void ForEachFile(const std::string& folder, Visit visit) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsRegularFile(InFolder(folder, name)) && !visit(name)) break;
  }
  ::closedir(dir);
}

// The file a plain name stands for in a folder: the exact name, else the first
// case-insensitive match.
std::optional<std::string> Resolve(const std::string& folder, std::string_view name) {
  if (!Files::PlainName(name)) return std::nullopt;
  const std::string exact = InFolder(folder, std::string(name));
  if (IsRegularFile(exact)) return exact;
  std::optional<std::string> found;
  ForEachFile(folder, [&](const std::string& candidate) {
    if (SameIgnoringCase(candidate, name)) found = InFolder(folder, candidate);
    return !found;
  });
  return found;
}

// The game directory's file of that name, else the installed game's.
std::optional<std::string> ResolveForReading(std::string_view name) {
  if (auto path = Resolve("", name)) return path;
  if (Installed().data.empty()) return std::nullopt;
  return Resolve(Installed().data, name);
}

bool IsRegular(int fd, size_t& size) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<size_t>(st.st_size);
  return true;
}

int OpenRegular(const std::string& path, size_t& size) {
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  const int fd = ::open(path.c_str(), kFlags);
  if (fd >= 0 && IsRegular(fd, size)) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// The file a plain name stands for, open for reading, and the size it has now; -1 when
// there is none. The exact name is simply opened and looked at (a name that is no
// regular file, a pipe included, is never read and never waited on); only when that
// fails are the folders searched.
int OpenForReading(std::string_view name, size_t& size) {
  if (!Files::PlainName(name)) return -1;
  const int fd = OpenRegular(std::string(name), size);
  if (fd >= 0) return fd;
  const auto path = ResolveForReading(name);
  return path ? OpenRegular(*path, size) : -1;
}

// Reads at most `count` bytes at `to`: how many, 0 at the end, -1 when the read failed.
ssize_t ReadSome(int fd, uint8_t* to, size_t count) {
  ssize_t n;
  do {
    n = ::read(fd, to, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool WriteAll(int fd, const std::vector<uint8_t>& data, int failAfter) {
  size_t limit = data.size();
  if (failAfter >= 0) limit = std::min(limit, static_cast<size_t>(failAfter));
  size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return done == data.size();
}

// The new file is written under a name of this form beside the one it replaces.
std::string TempPrefix(const std::string& target) {
  return "." + target.substr(0, kTempTargetChars) + ".";
}

bool IsTempOf(const std::string& entry, const std::string& prefix) {
  constexpr std::string_view kSuffix = ".tmp";
  return entry.size() == prefix.size() + kTempRandomChars + kSuffix.size() &&
         entry.compare(0, prefix.size(), prefix) == 0 &&
         entry.compare(entry.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// Another writer's file of the same target, still being written: made within the last
// minute (its writer may not have locked it yet), or locked by its writer (a slow one,
// or one stopped mid-save, that a later save must not pull the file from under).
bool BeingWritten(const std::string& name, const struct stat& st) {
  if (std::time(nullptr) - st.st_mtime < kStaleSeconds) return true;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

// A save that was cut short (the program killed) leaves its new file behind; a later save
// of the same name takes it away once it is stale, and with it the fixed name earlier
// builds used. Two games saving into one directory each keep their own file: a writer
// makes only regular files, so a link under such a name is always a plant and goes.
// Removing a name never touches what a link of that name points to.
void RemoveLeftovers(const std::string& target) {
  const std::string prefix = TempPrefix(target);
  const std::string oldFixedName = "." + target + ".tmp";
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == oldFixedName || IsTempOf(name, prefix)) leftovers.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : leftovers) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) continue;
    const bool stale = S_ISLNK(st.st_mode) ||
                       (S_ISREG(st.st_mode) && (name == oldFixedName || !BeingWritten(name, st)));
    if (stale) ::unlink(name.c_str());
  }
}

// Created new and exclusive under a name nobody can guess: whatever already has the name,
// a planted link included, is never opened. Only the owner may read it until it is whole,
// and its writer holds a lock on it until it is renamed or removed.
int CreateBeside(const std::string& target, std::string& temp) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = TempPrefix(target);
    for (size_t i = 0; i < kTempRandomChars; ++i) temp += kLetters[random() % kLetters.size()];
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);  // new and unguessable: nobody else holds it
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The user's file-creation mask, as the system keeps it for this process. It is read, not
// set and put back (umask), so nothing else ever sees a mask of 0; a system that does not
// tell (or one whose umask is a stand-in, as in a browser) gets the common 022.
mode_t CreationMask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    const size_t at = line.find_first_not_of(" \t", 6);
    if (at == std::string::npos) break;
    mode_t mask = 0;
    if (std::from_chars(line.data() + at, line.data() + line.size(), mask, 8).ec == std::errc()) {
      return mask & 0777;
    }
  }
  return 022;
}

// What a file the program makes is readable by: everyone, less what the user's mask keeps
// back, as a plain create would give.
mode_t UsualMode() {
  return static_cast<mode_t>(0644 & ~CreationMask());
}

}  // namespace

bool Files::ReadPieces(std::string_view name, const std::function<bool(Piece)>& take) const {
  size_t size = 0;
  const int fd = OpenForReading(name, size);
  if (fd < 0) return false;
  const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kPieceBytes);
  ssize_t n;
  while ((n = ReadSome(fd, buffer.get(), kPieceBytes)) > 0) {
    if (!take(Piece(buffer.get(), static_cast<size_t>(n)))) break;
  }
  ::close(fd);
  return n >= 0;
}

// Read straight into a buffer of the file's size, so that no byte is copied twice: the
// readers of big files read them whole, some of them several times over.
std::optional<std::vector<uint8_t>> Files::Read(std::string_view name) const {
  size_t size = 0;
  const int fd = OpenForReading(name, size);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> data(size + 1);  // the byte more finds the end in the first read
  size_t done = 0;
  ssize_t n;
  while ((n = ReadSome(fd, data.data() + done, data.size() - done)) > 0) {
    done += static_cast<size_t>(n);
    if (done == data.size()) data.resize(done + kPieceBytes);  // it has grown since
  }
  ::close(fd);
  if (n < 0) return std::nullopt;
  data.resize(done);
  return data;
}

bool Files::Exists(std::string_view name) const {
  return ResolveForReading(name).has_value();
}

bool Files::Write(std::string_view name, const std::vector<uint8_t>& data) {
  if (!PlainName(name)) return false;
  const std::string target = Resolve("", name).value_or(std::string(name));
  RemoveLeftovers(target);
  std::string temp;
  const int fd = CreateBeside(target, temp);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, failWriteAfter) && ::fsync(fd) == 0 &&
                       ::fchmod(fd, UsualMode()) == 0;
  const bool closed = ::close(fd) == 0;
  // rename replaces a link of the target's name itself, never the file it points to.
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> Files::Find(std::string_view pattern) const {
  std::vector<std::string> names;
  if (pattern.find_first_of("/\\") != std::string_view::npos) return names;
  ForEachFile("", [&](const std::string& name) {
    if (Matches(pattern, name)) names.push_back(name);
    return true;
  });
  if (Installed().data.empty()) return names;
  const size_t own = names.size();
  ForEachFile(Installed().data, [&](const std::string& name) {
    const auto end = names.begin() + static_cast<std::ptrdiff_t>(own);
    const bool shadowed = std::any_of(names.begin(), end, [&](const std::string& mine) {
      return SameIgnoringCase(mine, name);
    });
    if (!shadowed && Matches(pattern, name)) names.push_back(name);
    return true;
  });
  return names;
}

void Files::SetInstalledGame(std::string data, std::string programs) {
  Installed() = {std::move(data), std::move(programs)};
}

std::string Files::ProgramPath(std::string_view name) {
  if (auto path = Resolve("", name)) return "./" + *path;
  if (!Installed().programs.empty()) {
    if (auto path = Resolve(Installed().programs, name)) return *path;
  }
  return "./" + std::string(name);
}

}  // namespace platform
