// SPDX-License-Identifier: GPL-3.0-or-later
// Files with Windows semantics: names matched without regard to case, nothing opened
// through a reparse point (a link or a junction could lead out of the game directory),
// writes whole or not at all (a new exclusive file beside the old one, flushed, then
// moved over it with write-through), and reads that fall back to the programs' folder.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <utility>

#include "platform/files.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_text.h"

namespace platform {
namespace win32 {
namespace {

std::string& FallbackFolder() {
  static std::string folder;
  return folder;
}

std::string& ProgramsFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void SetReadFallbackFolder(const std::string& folder) {
  FallbackFolder() = folder;
  ProgramsFolder() = folder;
}

const std::string& ReadFallbackFolder() {
  return FallbackFolder();
}

const std::string& ProgramFallbackFolder() {
  return ProgramsFolder();
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::string(".") : Narrow(path.substr(0, slash));
}

}  // namespace win32

namespace {

using win32::Narrow;
using win32::Wide;

constexpr DWORD kPieceBytes = 65536;
constexpr size_t kTempTargetChars = 200;
constexpr size_t kTempRandomChars = 10;
constexpr int kTempAttempts = 100;
constexpr int64_t kStaleSeconds = 60;
constexpr int64_t kFileTimeTicksPerSecond = 10'000'000;

struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : h(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (Valid()) ::CloseHandle(h);
  }
  bool Valid() const { return h != INVALID_HANDLE_VALUE; }
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Beyond a plain name: what Windows would read as a stream (':'), a wildcard or a name it
// silently changes (a trailing dot or space) is no name of a file of ours.
bool WindowsName(std::string_view name) {
  if (!Files::PlainName(name) || name.back() == '.' || name.back() == ' ') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || std::string_view(":*?\"<>|").find(c) != std::string_view::npos;
  });
}

std::wstring PathIn(const std::string& folder, std::string_view name) {
  return folder.empty() ? Wide(name) : Wide(folder) + L"\\" + Wide(name);
}

constexpr DWORD kNotOurs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

// Every plain file of a folder ("" the current one), in directory order.
template <typename Visit>
void ForEachFile(const std::string& folder, Visit visit) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW(PathIn(folder, "*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & kNotOurs) == 0 && !visit(Narrow(found.cFileName))) break;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// The name a plain name stands for in a folder: the exact name, else the first match
// without regard to case (a folder may be marked case-sensitive).
std::optional<std::string> ResolveIn(const std::string& folder, std::string_view name) {
  if (!WindowsName(name)) return std::nullopt;
  const DWORD attributes = ::GetFileAttributesW(PathIn(folder, name).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & kNotOurs) != 0) return std::nullopt;
    std::optional<std::string> exact;
    ForEachFile(folder, [&](const std::string& candidate) {
      if (SameIgnoringCase(candidate, name)) exact = candidate;
      return !exact;
    });
    return exact ? exact : std::string(name);
  }
  std::optional<std::string> found;
  ForEachFile(folder, [&](const std::string& candidate) {
    if (SameIgnoringCase(candidate, name)) found = candidate;
    return !found;
  });
  return found;
}

// Opened without following a reparse point, and only when it is a plain file on a disk
// (never a device such as CON or a pipe, which a read would wait on).
HANDLE OpenIn(const std::string& folder, std::string_view name, size_t& size) {
  const auto resolved = ResolveIn(folder, name);
  if (!resolved) return INVALID_HANDLE_VALUE;
  const HANDLE h = ::CreateFileW(PathIn(folder, *resolved).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
                                 nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & kNotOurs) != 0) {
    ::CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  size = static_cast<size_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  return h;
}

HANDLE OpenForReading(std::string_view name, size_t& size) {
  const HANDLE h = OpenIn("", name, size);
  if (h != INVALID_HANDLE_VALUE || win32::ReadFallbackFolder().empty()) return h;
  return OpenIn(win32::ReadFallbackFolder(), name, size);
}

// How many bytes were read, 0 at the end, -1 when the read failed.
long long ReadSome(HANDLE h, uint8_t* to, size_t count) {
  DWORD n = 0;
  const DWORD asked = static_cast<DWORD>(std::min<size_t>(count, kPieceBytes * 1024));
  if (!::ReadFile(h, to, asked, &n, nullptr)) return -1;
  return n;
}

bool WriteAll(HANDLE h, const std::vector<uint8_t>& data, int failAfter) {
  size_t limit = data.size();
  if (failAfter >= 0) limit = std::min(limit, static_cast<size_t>(failAfter));
  size_t done = 0;
  while (done < limit) {
    DWORD n = 0;
    const DWORD asked = static_cast<DWORD>(std::min<size_t>(limit - done, kPieceBytes * 16));
    if (!::WriteFile(h, data.data() + done, asked, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return done == data.size();
}

std::string TempPrefix(const std::string& target) {
  return "." + target.substr(0, kTempTargetChars) + ".";
}

bool IsTempOf(const std::string& entry, const std::string& prefix) {
  constexpr std::string_view kSuffix = ".tmp";
  return entry.size() == prefix.size() + kTempRandomChars + kSuffix.size() &&
         SameIgnoringCase(std::string_view(entry).substr(0, prefix.size()), prefix) &&
         SameIgnoringCase(std::string_view(entry).substr(entry.size() - kSuffix.size()), kSuffix);
}

int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// Another game's new file of the same name, made within the last minute: it may be
// between its writer's close and move. One still open cannot be deleted anyway, as its
// writer shares it with nobody.
bool Recent(const WIN32_FIND_DATAW& found) {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return Ticks(now) - Ticks(found.ftLastWriteTime) < kStaleSeconds * kFileTimeTicksPerSecond;
}

// A save cut short leaves its new file behind; a later save of the same name takes it
// away once it is stale. Deleting a link deletes the link, never what it points to, and
// a link there is always a plant (a writer makes plain files only).
void RemoveLeftovers(const std::string& target) {
  const std::string prefix = TempPrefix(target);
  std::vector<std::string> leftovers;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW(Wide(prefix + "*.tmp").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Narrow(found.cFileName);
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsTempOf(name, prefix) &&
        (link || !Recent(found))) {
      leftovers.push_back(name);
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  for (const std::string& name : leftovers) ::DeleteFileW(Wide(name).c_str());
}

// CREATE_NEW under a name nobody can guess: whatever already has the name, a planted link
// included, is never opened.
HANDLE CreateBeside(const std::string& target, std::string& temp) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = TempPrefix(target);
    for (size_t i = 0; i < kTempRandomChars; ++i) temp += kLetters[random() % kLetters.size()];
    temp += ".tmp";
    const HANDLE h = ::CreateFileW(Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool Files::ReadPieces(std::string_view name, const std::function<bool(Piece)>& take) const {
  size_t size = 0;
  const Handle file(OpenForReading(name, size));
  if (!file.Valid()) return false;
  const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kPieceBytes);
  long long n;
  while ((n = ReadSome(file.h, buffer.get(), kPieceBytes)) > 0) {
    if (!take(Piece(buffer.get(), static_cast<size_t>(n)))) break;
  }
  return n >= 0;
}

std::optional<std::vector<uint8_t>> Files::Read(std::string_view name) const {
  size_t size = 0;
  const Handle file(OpenForReading(name, size));
  if (!file.Valid()) return std::nullopt;
  std::vector<uint8_t> data(size + 1);  // the byte more finds the end in the first read
  size_t done = 0;
  long long n;
  while ((n = ReadSome(file.h, data.data() + done, data.size() - done)) > 0) {
    done += static_cast<size_t>(n);
    if (done == data.size()) data.resize(done + kPieceBytes);  // it has grown since
  }
  if (n < 0) return std::nullopt;
  data.resize(done);
  return data;
}

bool Files::Exists(std::string_view name) const {
  if (ResolveIn("", name)) return true;
  const std::string& fallback = win32::ReadFallbackFolder();
  return !fallback.empty() && ResolveIn(fallback, name).has_value();
}

bool Files::Write(std::string_view name, const std::vector<uint8_t>& data) {
  if (!WindowsName(name)) return false;
  const DWORD attributes = ::GetFileAttributesW(Wide(name).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  const std::string target = ResolveIn("", name).value_or(std::string(name));
  RemoveLeftovers(target);
  std::string temp;
  Handle file(CreateBeside(target, temp));
  if (!file.Valid()) return false;
  const bool written = WriteAll(file.h, data, failWriteAfter) && ::FlushFileBuffers(file.h);
  const bool closed = ::CloseHandle(std::exchange(file.h, INVALID_HANDLE_VALUE));
  // Moving over a link replaces the link itself, never the file it points to.
  if (!written || !closed ||
      !::MoveFileExW(Wide(temp).c_str(), Wide(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(Wide(temp).c_str());
    return false;
  }
  return true;
}

void Files::SetInstalledGame(std::string data, std::string programs) {
  win32::FallbackFolder() = std::move(data);
  win32::ProgramsFolder() = std::move(programs);
}

std::string Files::ProgramPath(std::string_view name) {
  if (auto path = ResolveIn("", name)) return ".\\" + *path;
  const std::string& programs = win32::ProgramFallbackFolder();
  if (!programs.empty()) {
    if (auto path = ResolveIn(programs, name)) return programs + "\\" + *path;
  }
  return ".\\" + std::string(name);
}

// The game directory's files, then those of the programs' folder that it does not hold.
std::vector<std::string> Files::Find(std::string_view pattern) const {
  std::vector<std::string> names;
  if (pattern.find_first_of("/\\") != std::string_view::npos) return names;
  auto collect = [&](const std::string& folder) {
    ForEachFile(folder, [&](const std::string& name) {
      const bool known = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& n) { return SameIgnoringCase(n, name); });
      if (!known && Matches(pattern, name)) names.push_back(name);
      return true;
    });
  };
  collect("");
  if (!win32::ReadFallbackFolder().empty()) collect(win32::ReadFallbackFolder());
  return names;
}

}  // namespace platform
