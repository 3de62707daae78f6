// SPDX-License-Identifier: GPL-3.0-or-later
// Text that came from a file (a recording, a settings file) and goes into a message: a
// file a player was sent may hold anything, and a terminal acts on control bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How much of an outside text a message shows: enough to find it in the file.
constexpr size_t kQuotedBytes = 40;

// `text` as a message may show it: control bytes, bytes above 0x7E and the backslash
// as \xNN (\\), cut after kQuotedBytes bytes with "..." and the whole length.
std::string Quoted(std::string_view text);

}  // namespace platform
