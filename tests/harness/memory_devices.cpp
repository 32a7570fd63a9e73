// The unit and scenario tests' devices: the screen in memory and nothing
// else, so that no test of the game opens the media library.
#include <algorithm>

#include "harness/test_devices.h"
#include "platform/frame/frame.h"
#include "platform/frame/memory_platform.h"

namespace {

void open_nothing()
{
}

void clear_frame()
{
    std::fill_n(frame_pixels(), screen_width * screen_height, 0u);
}

}  // namespace

const TestDevices test_devices{&memory_platform, open_nothing, clear_frame, open_nothing};
