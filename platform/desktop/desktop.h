// The desktop platform: the game's devices on the SDL 1.2 media library and
// its mixer. Its table is what the game binary installs before it starts.
#pragma once

#include <cstdint>
#include <span>

#include "shell/base/platform.h"

extern const Platform desktop_platform;

// What playing a slot does with the slot's tracker module, for any module in
// memory: the tests feed damaged modules through it.
void play_module(std::span<const uint8_t> module);
