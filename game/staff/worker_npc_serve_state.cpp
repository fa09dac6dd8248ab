#include "game/staff/worker_npc_serve_state.h"

namespace bassline {}  // namespace bassline
