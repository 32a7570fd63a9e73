// The desktop's real waits: fixed lengths, ended as close to their time as
// the system allows.
#include <sys/prctl.h>

#include <chrono>

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "shell/base/platform.h"

using ClockTest = GameTest;

TEST_F(ClockTest, ARealWaitLastsItsFullLengthWhateverCameBeforeIt)
{
    // Real time, but only a lower bound is asserted, which a busy machine
    // cannot break: the wait is a fixed one, not the rest of a frame.
    using Clock = std::chrono::steady_clock;
    use_real_waits(true);
    platform.wait(20);
    const Clock::time_point drawn_until = Clock::now() + std::chrono::milliseconds(8);
    while (Clock::now() < drawn_until) {
    }  // drawing that takes 8 ms
    const Clock::time_point start = Clock::now();
    platform.wait(20);
    const auto waited = Clock::now() - start;
    use_real_waits(false);
    EXPECT_GE(waited, std::chrono::milliseconds(20));
    // And the sleep ends as close to its time as the system allows.
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), 1);
}
