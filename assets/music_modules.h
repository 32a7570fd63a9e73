// The eighteen tracker modules of the soundtrack, indexed by music slot.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "assets/music_slots.h"

extern const std::array<std::span<const uint8_t>, music_slot_count> music_modules;
