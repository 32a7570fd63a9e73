// Start-up, shutdown and the exit codes of the whole program.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/window_scale.h"
#include "shell/base/game_state.h"
#include "shell/flow.h"

// The failures are provoked with drivers that do not exist, in a child
// process that starts the program from scratch.
TEST(ProgramDeathTest, AudioThatCannotBeOpenedEndsWithTwoWarningLinesAndCode1)
{
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-audio", 1);
            platform = desktop_platform;
            std::exit(run_program());
        },
        ::testing::ExitedWithCode(1), "^Warning: Couldn't set 22050 Hz 8-bit audio\n- Reason: .+\n$");
}

TEST(ProgramDeathTest, AScreenThatCannotBeOpenedEndsWithCode1)
{
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-video", 1);
            platform = desktop_platform;
            std::exit(run_program());
        },
        ::testing::ExitedWithCode(1), "^Failed to open screen!\n$");
}

using ProgramTest = GameTest;

TEST_F(ProgramTest, ARunThatIsClosedAtOnceLeavesAFreshSaveFileAndCode0)
{
    quit_at(100);
    EXPECT_EQ(run_program(), 0);

    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, game_title);
    EXPECT_STREQ(icon, game_icon_title);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // The world table was filled, and the file holds world 1, windowed, and the built-in table.
    EXPECT_NE(game.world_table[1], nullptr);
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(std::memcmp(file.data() + 6, default_hall_of_fame.data(), 240), 0);
}

TEST_F(ProgramTest, StartUpTakesTheFullscreenFlagAndTheHallOfFameButNotTheWorld)
{
    std::vector<uint8_t> file(246, 0);
    file[0] = 5;   // any nonzero flag means fullscreen
    file[4] = 12;  // the saved world
    HallOfFameEntry best = hall_of_fame_entry(30, 100, 400, "Tester");
    std::memcpy(file.data() + 6 + 24, &best, sizeof best);
    write_file("Pellmora2.sav", file);

    quit_at(50);
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(game.fullscreen, 5);
    EXPECT_EQ(game.hall_of_fame[1].world, 30);
    EXPECT_STREQ(game.hall_of_fame[1].name.data(), "Tester");

    // Shutdown keeps the saved world of the file, whatever was played.
    const std::vector<uint8_t> saved = read_file("Pellmora2.sav");
    ASSERT_EQ(saved.size(), 246u);
    EXPECT_EQ(saved[4], 12);
    EXPECT_EQ(saved[0], 5);
}

TEST(WindowScaleTest, LargestWholeFactorThatFitsUnlessThePlayerChoseOne)
{
    struct Case {
        int width, height;
        const char* current;
        bool replace;
        const char* value;
    };
    // clang-format off
    const Case cases[] = {
        {1920, 1080, nullptr, true, "3"},
        {1024, 768, nullptr, true, "2"},
        {3840, 2160, nullptr, true, "7"},
        {640, 480, nullptr, true, "1"},
        {320, 256, nullptr, true, "1"},   // too small for comfort: still 1
        {0, 0, nullptr, true, "1"},       // unknown desktop
        {1920, 1080, "2", false, ""},     // the player's own choice wins
        {1920, 1080, "1.5", false, ""},
        {1920, 1080, "", true, "3"},
        {1920, 1080, "big", true, "3"},   // nonsense falls back to the default
        {1920, 1080, "0", true, "3"},
        {1920, 1080, "-2", true, "3"},
        {1920, 1080, "4x", true, "3"},
        {1920, 1080, "100", true, "3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const WindowScaleChoice choice = window_scale_for(c.width, c.height, c.current);
        EXPECT_EQ(choice.replace, c.replace) << c.width << " " << (c.current ? c.current : "(unset)");
        if (c.replace) {
            EXPECT_STREQ(choice.value, c.value) << c.width << " " << (c.current ? c.current : "(unset)");
        }
    }
}

TEST_F(ProgramTest, StartUpAsksForFullscreenOnlyWhenTheSaveFileSaysSo)
{
    struct Case {
        int flag;  // -1: no save file
        int requests;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{255, 1}}) {
        harness_reset();
        if (c.flag >= 0) {
            std::vector<uint8_t> file(246, 0);
            file[0] = static_cast<uint8_t>(c.flag);
            write_file("Pellmora2.sav", file);
        }
        quit_at(50);
        start_trace();
        EXPECT_EQ(run_program(), 0);
        const std::vector<std::string>& lines = trace();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "fullscreen toggle"), c.requests) << c.flag;
        // Asked for before the title screen is drawn.
        if (c.requests != 0) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), "fullscreen toggle") << c.flag;
        }
        stop_trace();
    }
}
