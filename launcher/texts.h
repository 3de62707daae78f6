// SPDX-License-Identifier: GPL-3.0-or-later
// What the launcher and the installer write through the DOS console, in code page 437.
// Their line end is a line feed followed by a carriage return.
#pragma once
#include <string>

namespace morvant {

// The launcher's banner: the framed name and the maker's notice, then a blank line.
std::string LauncherBanner();
// The installer's banner: its heading line, then the box indented by five blanks.
std::string InstallerBanner();
// The part of the installer's banner that comes before its final message: the box only.
std::string InstallerBox();

std::string LauncherLoadingLine();
std::string InstallerLoadingLine();
// The note about running under Windows and the continue-or-quit prompt.
std::string InstallerNote();

// The closing message for an ended chain; codes above 14 are shown as 13.
std::string FinalMessage(int code);

}  // namespace morvant
