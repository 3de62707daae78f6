// SPDX-License-Identifier: GPL-3.0-or-later
// DOS "load and execute" on Windows: a child is a file of the game directory or, when it
// has none, of the programs' folder; never one found on the PATH.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_text.h"

namespace platform {
namespace {

int DosErrorFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return dos_error::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return dos_error::kPathNotFound;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return dos_error::kNotEnoughMemory;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
      return dos_error::kBadFormat;
    default:
      return dos_error::kAccessDenied;
  }
}

bool PlainProgramName(const std::string& name) {
  return Files::PlainName(name) && name.find(':') == std::string::npos;
}

// The program's file: in the game directory, else in the programs' folder; a plain file
// only (no folder, no link that could lead elsewhere).
std::optional<std::wstring> ProgramPath(const std::string& name, DWORD& error) {
  const std::string& fallback = win32::ProgramFallbackFolder();
  for (const std::string& folder : {std::string("."), fallback}) {
    if (folder.empty()) continue;
    const std::wstring path = win32::Wide(folder + "\\" + name);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      error = ERROR_ACCESS_DENIED;
      return std::nullopt;
    }
    return path;
  }
  error = ERROR_FILE_NOT_FOUND;
  return std::nullopt;
}

}  // namespace

int StartFailure(const std::string& name) {
  if (!PlainProgramName(name)) return dos_error::kPathNotFound;
  DWORD error = 0;
  return ProgramPath(name, error) ? 0 : DosErrorFor(error);
}

ChildResult StartProcess(const std::string& name) {
  if (!PlainProgramName(name)) return {false, dos_error::kPathNotFound};
  DWORD error = 0;
  const auto path = ProgramPath(name, error);
  if (!path) return {false, DosErrorFor(error)};
  // Output still buffered here must not appear after the child's.
  std::fflush(nullptr);
  std::wstring commandLine = L"\"" + *path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(path->c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &child)) {
    return {false, DosErrorFor(::GetLastError())};
  }
  ::CloseHandle(child.hThread);
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 1;  // without a status to go by, the child's end counts as a program error
  ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hProcess);
  return {true, static_cast<int>(code & 0xFF)};
}

}  // namespace platform
