// The loader may use services, the message line and the shared headers.
#include "game/exit_codes.h"
#include "game/layout/state.h"
#include "game/services/saved_assignments.h"
#include "game/shell/message_line.h"
