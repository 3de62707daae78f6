// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mouse.h"

namespace platform {

PointerShape DefaultPointerShape() {
  // The usual arrow: white with a black rim, its tip at the top left.
  PointerShape shape;
  shape.screenMask = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                      0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F};
  shape.pointerMask = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                       0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
  shape.hotX = 0;
  shape.hotY = 0;
  return shape;
}

}  // namespace platform
