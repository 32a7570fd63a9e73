// The way to the display: the media library's display path chosen at
// start-up, and pushes that would show nothing new left out.
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/desktop/display.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "harness/test_platform.h"
#include "screens/screens.h"
#include "platform/desktop/display_path.h"
#include "shell/flow.h"
#include "shell/base/game_state.h"

namespace {

// Keeps the three settings as they were and puts them back afterwards.
class DisplaySettingsKept {
public:
    DisplaySettingsKept()
    {
        for (std::size_t i = 0; i < software_display_path.size(); ++i) {
            const char* value = std::getenv(software_display_path[i].variable);
            was_set[i] = value != nullptr;
            if (was_set[i]) before[i] = value;
        }
    }
    ~DisplaySettingsKept()
    {
        for (std::size_t i = 0; i < software_display_path.size(); ++i) {
            if (was_set[i]) setenv(software_display_path[i].variable, before[i].c_str(), 1);
            else unsetenv(software_display_path[i].variable);
        }
    }

private:
    std::array<bool, software_display_path.size()> was_set{};
    std::array<std::string, software_display_path.size()> before;
};

std::string setting(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "(unset)";
}

}  // namespace

TEST(DisplayPathTest, EverySettingThePlayerLeftOpenTakesTheSoftwarePathAndTheirOwnValuesStay)
{
    const DisplaySettingsKept kept;
    // What the player set for the three settings in turn, nullptr for unset,
    // and what each must be afterwards.
    struct Case {
        std::array<const char*, 3> player;
        std::array<const char*, 3> after;
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr}, {"0", "software", "0"}},
        {{"1", nullptr, nullptr}, {"1", "software", "0"}},
        {{nullptr, "opengl", nullptr}, {"0", "opengl", "0"}},
        {{nullptr, nullptr, "1"}, {"0", "software", "1"}},
        {{"1", "opengl", "1"}, {"1", "opengl", "1"}},
        {{"", "", ""}, {"0", "software", "0"}},  // an empty setting is no choice
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (c.player[i] == nullptr) unsetenv(software_display_path[i].variable);
            else setenv(software_display_path[i].variable, c.player[i], 1);
        }
        choose_display_path();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(setting(software_display_path[i].variable), c.after[i])
                << software_display_path[i].variable << " set by the player to "
                << (c.player[i] != nullptr ? c.player[i] : "(unset)");
    }
}

using DisplayTest = GameTest;

TEST_F(DisplayTest, StartUpChoosesTheDisplayPathBeforeTheWindowOpens)
{
    const DisplaySettingsKept kept;
    for (const DisplaySetting& s : software_display_path) unsetenv(s.variable);
    quit_at(50);
    EXPECT_EQ(run_program(), 0);
    for (const DisplaySetting& s : software_display_path) EXPECT_EQ(setting(s.variable), s.value) << s.variable;
}

TEST_F(DisplayTest, APushThatWouldShowNothingNewIsLeftOut)
{
    forget_shown_screen();
    struct Step {
        const char* what;
        std::function<void()> change;
        UpdateRect rect;
        bool reaches_display;
    };
    const auto nothing = [] {};
    const Step steps[] = {
        {"the first push of the screen", nothing, {0, 0, 320, 256}, true},
        {"the same screen again", nothing, {0, 0, 320, 256}, false},
        {"a part of it, unchanged", nothing, {10, 10, 20, 20}, false},
        {"a pixel changed inside", [] { put_pixel(15, 15, 6); }, {10, 10, 20, 20}, true},
        {"a pixel changed outside", [] { put_pixel(100, 100, 6); }, {10, 10, 20, 20}, false},
        {"then the rectangle that holds it", nothing, {90, 90, 20, 20}, true},
        {"changed and changed back before the push",
         [] {
             put_pixel(15, 15, 1);
             put_pixel(15, 15, 6);
         },
         {10, 10, 20, 20},
         false},
        {"a pixel in the last row and column", [] { put_pixel(319, 255, 9); }, {300, 240, 40, 40}, true},
        {"past the edges, unchanged", nothing, {300, 240, 40, 40}, false},
        {"after the window may have lost its picture", [] { forget_shown_screen(); }, {10, 10, 20, 20}, true},
        {"a part not pushed since then", nothing, {200, 200, 8, 8}, true},
    };
    for (const Step& step : steps) {
        const uint64_t before = test_seam.pushes;
        step.change();
        update_rect(step.rect.x, step.rect.y, step.rect.w, step.rect.h);
        EXPECT_EQ(test_seam.pushes - before, step.reaches_display ? 1u : 0u) << step.what;
    }
    // The game's pattern of pushes is unchanged: every one is still asked for.
    EXPECT_EQ(update_log().size(), std::size(steps));
}

TEST_F(DisplayTest, TheTitleReachesTheDisplayOnlyWhenItsPictureChanges)
{
    forget_shown_screen();
    quit_at(18 * 600);
    title_loop();
    // The scroller and the mascot are pushed on every tick; most ticks change nothing.
    const std::size_t asked = update_log().size();
    EXPECT_GT(asked, 590u);
    EXPECT_LT(test_seam.pushes, asked / 4) << "of " << asked << " pushes asked for";
    EXPECT_GT(test_seam.pushes, 1u) << "the whole title, then the story lines";
}
