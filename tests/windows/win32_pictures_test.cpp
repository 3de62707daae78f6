// SPDX-License-Identifier: GPL-3.0-or-later
// A screenshot lands in a pictures folder whose name is not ASCII (a player called José):
// the paths are UTF-8 all the way, never read in Windows' ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/png_writer.h"
#include "platform/win32/win32_text.h"
#include "platform/window/screenshot.h"
#include "tests/unit/support/scratch_directory.h"

namespace platform::window {
namespace {

TEST(WindowsScreenshot, GoesIntoAFolderWithANameBeyondAscii) {
  const std::filesystem::path scratch = morvant::testkit::MakeScratchDirectory();
  const std::string folder = win32::Narrow(scratch.wstring() + L"\\Jos\u00e9 \u0141\u00f3d\u017a");
  ASSERT_TRUE(::CreateDirectoryW(win32::Wide(folder).c_str(), nullptr));
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mday = 1;
  const uint32_t pixels[4] = {0xFF112233u, 0xFF112233u, 0xFF112233u, 0xFF112233u};
  const auto path = SaveScreenshot(folder, t, [&](const std::string& p) {
    return headless::WritePng(p, pixels, 2, 2);
  });
  ASSERT_TRUE(path.has_value());
  const std::wstring wide = win32::Wide(folder + "\\MORVANT-20270101-000000.png");
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << *path;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(win32::Wide(folder + "\\*.png").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(::FindNextFileW(search, &found)) << "a second file: the temporary was left";
  ::FindClose(search);
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace platform::window
