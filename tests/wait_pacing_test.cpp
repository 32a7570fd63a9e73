// Pacing of the real waits: the drawing between two waits comes out of the
// second, and an animation lasts as long as its waits add up to.
#include <gtest/gtest.h>

#include "shell/wait_pacing.h"

TEST(WaitPacingTest, EachWaitEndsItsLengthAfterThePreviousOneWasDue)
{
    struct Step {
        const char* what;
        uint64_t now_us;   // when the wait is asked for
        uint32_t ms;
        uint64_t sleep_us;
    };
    // The first wait is asked for at 1 s and so is due at 1.018 s.
    const Step steps[] = {
        {"the first wait, in full", 1'000'000, 18, 18'000},
        {"after 2 ms of drawing", 1'020'000, 18, 16'000},
        {"after waking 0.3 ms late, nothing drawn", 1'036'300, 18, 17'700},
        {"after waking 0.5 ms early", 1'053'500, 18, 18'500},
        {"drawing that took almost the whole wait", 1'089'900, 18, 100},
        {"drawing that took exactly the whole wait", 1'108'000, 18, 0},
        {"a long wait after a tick", 1'109'000, 900, 899'000},
        {"held up for longer than the wait: in full from now", 2'100'000, 30, 30'000},
        {"a wait of nothing", 2'130'000, 0, 0},
        {"and the next one goes on from there", 2'131'000, 18, 17'000},
    };
    WaitPacing pacing;
    for (const Step& step : steps) EXPECT_EQ(pace_wait(pacing, step.now_us, step.ms), step.sleep_us) << step.what;
}

TEST(WaitPacingTest, AWalkOfEightFramesLastsItsWaitsWhateverTheDrawingCosts)
{
    // Eight frames of 18 ms, each drawn for `drawing_us` and each sleep
    // ending `late_us` after it should, as a slow system's would.
    for (const uint64_t drawing_us : {0u, 500u, 3'000u, 17'000u}) {
        for (const uint64_t late_us : {0u, 300u, 1'000u}) {
            WaitPacing pacing;
            uint64_t now = 5'000'000;
            const uint64_t start = now;
            for (int frame = 0; frame < 8; ++frame) {
                now += drawing_us;
                now += pace_wait(pacing, now, 18) + late_us;
            }
            // Only the first frame's drawing and the last sleep's lateness show.
            EXPECT_EQ(now - start, 144'000 + drawing_us + late_us) << drawing_us << " us drawing, " << late_us
                                                                   << " us late";
        }
    }
}
