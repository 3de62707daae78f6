// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sixteen colours at full brightness, as 6-bit red, green and blue. One table
// for the game's palette and for the tools that draw its pictures and previews.
#pragma once
#include <cstdint>

namespace morvant {

inline constexpr uint8_t kGameColours[16][3] = {
    {0, 0, 0},    {0, 29, 0},   {0, 45, 0},   {0, 63, 0},   {0, 0, 49},   {35, 35, 63},
    {63, 34, 0},  {63, 57, 0},  {31, 0, 0},   {60, 0, 63},  {44, 41, 27}, {50, 50, 50},
    {25, 25, 25}, {63, 38, 38}, {63, 0, 0},   {63, 63, 63}};

}  // namespace morvant
