// The virtual clock and the scripted input that every scenario relies on,
// and the real wait behind it.

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"

using ClockTest = GameTest;

TEST_F(ClockTest, WaitsAddUpWithoutRealTimePassing)
{
    for (int i = 0; i < 1000; ++i) platform.wait(18);
    // A thousand waits of 18 ms must read exactly 18000, with one log entry each. Both checks need
    // the clock and the log to start at zero.
    EXPECT_EQ(now_ms(), 18000u);
    EXPECT_EQ(wait_log().size(), 1000u);
}

TEST_F(ClockTest, ScheduledKeysArriveAtTheirTimeThroughTheRealQueue)
{
    key_down_at(36, key_right);
    platform.wait(18);
    // At 18 ms the key set for 36 is not due yet. The second wait lands exactly on 36, and a key
    // due at that very moment must already be there.
    EXPECT_FALSE(platform.poll(game.event));
    platform.wait(18);
    ASSERT_TRUE(platform.poll(game.event));
    EXPECT_EQ(game.event.type, event_key_down);
    EXPECT_EQ(game.event.sym, key_right);
}

TEST_F(ClockTest, AnEmptyPollKeepsTheLastEvent)
{
    push_key_down(key_left, 'a');
    ASSERT_TRUE(platform.poll(game.event));
    // The queue is empty now, so game.event must still hold the left key from the poll before.
    EXPECT_FALSE(platform.poll(game.event));
    EXPECT_EQ(game.event.type, event_key_down);
    EXPECT_EQ(game.event.sym, key_left);
    EXPECT_EQ(game.event.unicode, 'a');
}
