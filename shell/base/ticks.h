// The game's tick: the wait between two frames of the play loop, the title,
// the ending, the name entry and every frame-by-frame animation.
#pragma once

#include <cstdint>

// One tick in milliseconds, as handed to wait_ms.
inline constexpr uint32_t tick_ms = 18;
