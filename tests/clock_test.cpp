// The virtual clock and the scripted input that every scenario relies on,
// and the real wait behind it.
#include <sys/prctl.h>

#include <chrono>

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"

using ClockTest = GameTest;

TEST_F(ClockTest, WaitsAddUpWithoutRealTimePassing)
{
    for (int i = 0; i < 1000; ++i) wait_ms(18);
    EXPECT_EQ(now_ms(), 18000u);
    EXPECT_EQ(wait_log().size(), 1000u);
}

TEST_F(ClockTest, ScheduledKeysArriveAtTheirTimeThroughTheRealQueue)
{
    key_down_at(36, key_right);
    wait_ms(18);
    EXPECT_FALSE(poll_event());
    wait_ms(18);
    ASSERT_TRUE(poll_event());
    EXPECT_EQ(game.event.type, event_key_down);
    EXPECT_EQ(game.event.sym, key_right);
}

TEST_F(ClockTest, AnEmptyPollKeepsTheLastEvent)
{
    push_key_down(key_left, 'a');
    ASSERT_TRUE(poll_event());
    EXPECT_FALSE(poll_event());
    EXPECT_EQ(game.event.type, event_key_down);
    EXPECT_EQ(game.event.sym, key_left);
    EXPECT_EQ(game.event.unicode, 'a');
}

TEST_F(ClockTest, ARealWaitLastsItsFullLengthWhateverCameBeforeIt)
{
    // Real time, but only a lower bound is asserted, which a busy machine
    // cannot break: the wait is a fixed one, not the rest of a frame.
    using Clock = std::chrono::steady_clock;
    use_real_waits(true);
    wait_ms(20);
    const Clock::time_point drawn_until = Clock::now() + std::chrono::milliseconds(8);
    while (Clock::now() < drawn_until) {
    }  // drawing that takes 8 ms
    const Clock::time_point start = Clock::now();
    wait_ms(20);
    const auto waited = Clock::now() - start;
    use_real_waits(false);
    EXPECT_GE(waited, std::chrono::milliseconds(20));
    // And the sleep ends as close to its time as the system allows.
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), 1);
}
