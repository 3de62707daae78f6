// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing text may not call into operations: devices sit below everything.
#include "game/devices/text.h"
#include "game/game.h"
#include "game/operations/view.h"
