// SPDX-License-Identifier: GPL-3.0-or-later
// The loader may use services, the message line and the shared headers.
#include "game/devices/message_line.h"
#include "game/exit_codes.h"
#include "game/layout/state.h"
#include "game/services/saved_assignments.h"
