// The devices a test program runs the game on, beneath the test platform:
// the screen in memory for the unit and scenario tests (memory_devices.cpp),
// the media library's for the desktop tests (tests/desktop/). Each test
// program links one of them.
#pragma once

#include "shell/base/platform.h"

struct TestDevices {
    const Platform* table;  // the devices' own entries
    void (*open)();         // once a process: start, audio and the screen
    void (*reset)();        // before each scenario: silence and a black screen
    void (*attach)();       // after the game state is fresh: the devices' handles into it
};

extern const TestDevices test_devices;
