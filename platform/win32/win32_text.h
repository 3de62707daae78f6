// SPDX-License-Identifier: GPL-3.0-or-later
// Names cross into the Win32 API as UTF-16 and come back as UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace platform::win32
