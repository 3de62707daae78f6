// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace morvant::fuzz {
namespace {

namespace fs = std::filesystem;

// Every input is written and read back once: memory-backed storage keeps the disk out of
// the loop, which would otherwise cost more than the readers themselves.
fs::path Base() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

struct ScratchDir {
  ScratchDir() {
    std::string pattern = (Base() / "morvant-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
      std::perror("morvant fuzz: scratch directory");
      std::abort();
    }
    path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(path, ec);
  }
  fs::path path;
};

}  // namespace

void EnterScratchDir() {
  static ScratchDir dir;
}

// Written over the file that is there and then cut to length, rather than emptied first:
// the storage of a big input is reused instead of freed and taken again for every one.
void WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  EnterScratchDir();
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  size_t done = 0;
  while (fd >= 0 && done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (fd < 0 || done < size || ::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::close(fd) != 0) {
    std::perror("morvant fuzz: writing the input");
    std::abort();
  }
}

void RemoveInput(const std::string& name) {
  EnterScratchDir();
  std::error_code ec;
  fs::remove(name, ec);
}

}  // namespace morvant::fuzz
