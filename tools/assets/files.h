// SPDX-License-Identifier: GPL-3.0-or-later
// Small file helpers shared by the asset tools.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

std::string ReadText(const std::string& path);            // throws when unreadable
std::vector<uint8_t> ReadBytes(const std::string& path);  // throws when unreadable
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);  // throws

}  // namespace assets
