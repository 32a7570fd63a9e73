// The media library's display path, chosen at start-up before its window
// opens; a setting the player made is kept.
#include <array>
#include <cstdlib>
#include <string>

#include "harness/harness.h"
#include "platform/desktop/display_path.h"
#include "shell/base/game_state.h"
#include "shell/flow.h"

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
