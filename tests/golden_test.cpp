// Golden pictures of a few screens: the title, world 1, the Hall of Fame and
// the ending, compared as palette indices with committed fixtures; and the art
// preview's scenes held against them.
//
// After a deliberate change of art or layout, refresh them with
//     PELLMORA_UPDATE_GOLDEN=1 build/tests/pellmora_tests --gtest_filter='Golden*'
// and look at the new pictures in tests/golden/ before committing them.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "assets/palette.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "harness/worlds.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "tools/art/preview_scenes.h"
#include "tools/png/png_file.h"
#include "world/world.h"

namespace {

// The screen as palette indices; -1 where a pixel holds no palette colour.
std::vector<int> screen_indices()
{
    std::vector<int> indices;
    for (const uint32_t value : screen_pixels()) {
        int index = -1;
        for (int i = 0; i < 32; ++i)
            if (palette[i] == value) index = i;
        indices.push_back(index);
    }
    return indices;
}

std::vector<uint8_t> as_bytes(const std::vector<int>& indices)
{
    return std::vector<uint8_t>(indices.begin(), indices.end());
}

// Reads a fixture back into palette indices.
bool read_indices(const std::string& path, std::vector<int>& indices)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!read_png(path, pixels, width, height) || width != 320 || height != 256) return false;
    indices.clear();
    for (const uint32_t value : pixels) {
        int index = -1;
        for (int i = 0; i < 32; ++i)
            if (palette[i] == value) index = i;
        indices.push_back(index);
    }
    return true;
}

struct GoldenScreen {
    const char* name;
    std::function<void()> compose;
};

}  // namespace

using GoldenTest = GameTest;

TEST_F(GoldenTest, ScreensMatchTheirCommittedPictures)
{
    const GoldenScreen screens[] = {
        {"title", [] { draw_title_screen(); }},
        {"world_01",
         [] {
             game.lives = 3;
             start_world(1);
         }},
        {"hall_of_fame",
         [] {
             clear_screen();
             draw_hall_of_fame(1);
         }},
        {"ending",
         [] {
             game.lives = 38;
             push_key_down(key_space);  // ends after the mascot has appeared
             start_ending();
         }},
    };
    const bool update = std::getenv("PELLMORA_UPDATE_GOLDEN") != nullptr;
    for (const GoldenScreen& screen : screens) {
        harness_reset(7);
        game.music_on = 0;
        screen.compose();
        const std::vector<int> shown = screen_indices();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), -1), 0) << screen.name << ": a pixel outside the palette";
        const std::string fixture = std::string(PELLMORA_SOURCE_DIR) + "/tests/golden/" + screen.name + ".png";
        if (update) {
            ASSERT_TRUE(write_indexed_png(fixture, as_bytes(shown), 320, 256, palette)) << fixture;
            continue;
        }
        std::vector<int> expected;
        ASSERT_TRUE(read_indices(fixture, expected)) << "missing fixture " << fixture;
        int differing = 0, first = -1;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != expected[i]) {
                if (first < 0) first = static_cast<int>(i);
                ++differing;
            }
        if (differing != 0)
            write_indexed_png(std::string(screen.name) + "-actual.png", as_bytes(shown), 320, 256, palette);
        EXPECT_EQ(differing, 0) << screen.name << ": first difference at (" << first % 320 << ", " << first / 320
                                << "); the picture drawn is in the test's folder as " << screen.name << "-actual.png";
    }
}

// The art preview's scenes are the game's own screens: its title and ending
// are the golden ones, and its world of every kind of cell carries the
// bottom line of a fresh world with three lives, as world 1 does.
TEST_F(GoldenTest, PreviewScenesShowTheGamesScreens)
{
    struct PreviewCase {
        PreviewScene scene;
        const char* golden;
        int first_row;  // the rows compared, down to the last
    };
    const PreviewCase cases[] = {
        {PreviewScene::title, "title", 0},
        {PreviewScene::world, "world_01", 248},
        {PreviewScene::ending, "ending", 0},
    };
    static_assert(std::size(cases) == preview_scenes.size());
    for (const PreviewCase& c : cases) {
        harness_reset(7);
        game.music_on = 0;
        compose_scene(c.scene, [] { push_key_down(key_space); });
        const std::vector<int> shown = screen_indices();
        std::vector<int> expected;
        const std::string fixture = std::string(PELLMORA_SOURCE_DIR) + "/tests/golden/" + c.golden + ".png";
        ASSERT_TRUE(read_indices(fixture, expected)) << "missing fixture " << fixture;
        int differing = 0;
        for (std::size_t i = static_cast<std::size_t>(c.first_row) * 320; i < shown.size(); ++i)
            if (shown[i] != expected[i]) ++differing;
        EXPECT_EQ(differing, 0) << c.golden << ": the preview's scene differs from the game's screen";
    }
}
