#include "fuzz_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  EnterScratchDir();
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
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
