// A platform with no devices but the screen in memory: waits return at once,
// no event ever comes, the joystick stays neutral and every tune is silent.
// Tools, fuzz targets and the tests run the game's drawing on it.
#pragma once

#include "shell/base/platform.h"

extern const Platform memory_platform;
