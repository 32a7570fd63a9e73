// The real game in a real window: what a player and the disk see.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/palette.h"
#include "e2e/x11_session.h"
#include "harness/solutions.h"
#include "shell/base/default_hall_of_fame.h"
#include "shell/base/hall_of_fame_entry.h"
#include "shell/flow.h"
#include "tools/png/png_file.h"
#include "tools/worlds/board.h"
#include "tools/worlds/move_letters.h"
#include "tools/worlds/world_replay.h"

namespace {

constexpr const char* caption = game_title;
constexpr int start_timeout_ms = 20000;
constexpr int exit_timeout_ms = 20000;
// Moves are typed about as fast as the game plays them (a push takes 240 ms):
// the library's event queue holds only so many events, and a long burst
// typed during the animations would lose its last keys.
constexpr int move_key_delay_ms = 250;

std::string source_path(const std::string& relative)
{
    return std::string(PELLMORA_SOURCE_DIR) + "/" + relative;
}

std::string two_digits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The key names of a move string.
std::vector<std::string> keys_of(const std::string& moves)
{
    std::vector<std::string> keys;
    for (const char move : moves) {
        switch (direction_of(move)) {
        case direction_right: keys.emplace_back("Right"); break;
        case direction_left: keys.emplace_back("Left"); break;
        case direction_up: keys.emplace_back("Up"); break;
        case direction_down: keys.emplace_back("Down"); break;
        default: break;
        }
    }
    return keys;
}

// Moves and pushes of a world's solution, by the world tool's replay.
ReplayResult counts_of(int world)
{
    WorldFile file;
    std::string error;
    read_world_file(source_path("assets/worlds/world_" + two_digits(world) + ".txt"), file, error);
    return replay_moves(start_board(file), solution_of(world));
}

std::vector<uint8_t> save_file_bytes(int32_t fullscreen, uint16_t world, const std::array<HallOfFameEntry, 10>& table)
{
    std::vector<uint8_t> bytes(6 + 240);
    std::memcpy(bytes.data(), &fullscreen, 4);
    std::memcpy(bytes.data() + 4, &world, 2);
    std::memcpy(bytes.data() + 6, table.data(), 240);
    return bytes;
}

// Where two files first differ, for a message a person can read.
std::string first_difference(const std::vector<uint8_t>& seen, const std::vector<uint8_t>& expected)
{
    if (seen.size() != expected.size())
        return "size " + std::to_string(seen.size()) + ", expected " + std::to_string(expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i] != expected[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(seen[i]) + ", expected " +
                   std::to_string(expected[i]);
    return "none";
}

std::string artifact(const std::string& name)
{
    std::filesystem::create_directories(PELLMORA_E2E_ARTIFACTS);
    return std::string(PELLMORA_E2E_ARTIFACTS) + "/" + name;
}

// Whether the window shows palette colour `colour` anywhere in the logical rectangle.
bool shows_colour(Session& session, int left, int top, int right, int bottom, uint8_t colour)
{
    const std::vector<uint32_t> picture = window_picture(session);
    if (picture.empty()) return false;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (picture[static_cast<std::size_t>(y * 320 + x)] == palette[colour]) return true;
    return false;
}

// What is wrong with a screen that should show `picture` (320 x 256) with
// every pixel a `scale` x `scale` block, its top left corner at (left, top),
// and black everywhere else; empty when nothing is.
std::string fullscreen_fault(const std::vector<uint32_t>& screen, int width, int height,
                             const std::vector<uint32_t>& picture, int scale, int left, int top)
{
    if (screen.size() != static_cast<std::size_t>(width * height) || picture.size() != 320 * 256)
        return "no screen or no picture to compare";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= left && x < left + 320 * scale && y >= top && y < top + 256 * scale;
            const int game_x = (x - left) / scale, game_y = (y - top) / scale;
            const uint32_t expected = inside ? picture[static_cast<std::size_t>(game_y * 320 + game_x)] : 0;
            const uint32_t seen = screen[static_cast<std::size_t>(y * width + x)];
            if (seen == expected) continue;
            char text[96];
            std::snprintf(text, sizeof text, "screen pixel (%d, %d) is %06X, expected %06X: ", x, y, seen, expected);
            return text + (inside ? "game pixel (" + std::to_string(game_x) + ", " + std::to_string(game_y) + ")"
                                  : std::string("the black margin"));
        }
    return "";
}

class EndToEnd : public ::testing::Test {
protected:
    Session session;

    void start(const std::vector<std::string>& environment = {}, const std::vector<uint8_t>& save_file = {},
               const std::vector<std::string>& arguments = {})
    {
        std::string error;
        ASSERT_TRUE(start_x_server(session, error)) << error;
        ASSERT_TRUE(start_game(session, environment, error, arguments, save_file)) << error;
        ASSERT_TRUE(wait_for_window(session, caption, start_timeout_ms))
            << "expected a window captioned \"" << caption << "\"; none appeared. stderr: " << read_stderr();
    }

    // The game on a desktop of the given size with a window manager, as a
    // player's fullscreen meets one.
    void start_on_desktop(int width, int height, const std::vector<uint8_t>& save_file)
    {
        std::string error;
        ASSERT_TRUE(start_x_server(session, error, width, height)) << error;
        ASSERT_TRUE(start_window_manager(session, error)) << error;
        ASSERT_TRUE(start_game(session, {}, error, {}, save_file)) << error;
        ASSERT_TRUE(wait_for_window(session, caption, start_timeout_ms))
            << "expected a window captioned \"" << caption << "\"; none appeared. stderr: " << read_stderr();
    }

    // Loads the saved world 3 and gives up: a loaded game's game over keeps
    // its picture still until a key is pressed.
    void show_loaded_game_over()
    {
        ASSERT_TRUE(press_keys(session, {"l"}));
        ASSERT_TRUE(wait_until([&] { return shows_colour(session, 163, 0, 186, 7, 13); }, 10000))
            << "expected world 3's status line";
        ASSERT_TRUE(press_keys(session, {"Escape"}));
        ASSERT_TRUE(wait_until([&] { return shows_colour(session, 0, 0, 319, 255, 5); }, 10000))
            << "expected the light box of \"GAME OVER!\"";
    }

    // The window's picture once two looks in a row agree; empty if it never settles.
    std::vector<uint32_t> steady_picture()
    {
        std::vector<uint32_t> last;
        const bool steady = wait_until(
            [&] {
                std::vector<uint32_t> now = window_picture(session);
                const bool same = !now.empty() && now == last;
                last = std::move(now);
                return same;
            },
            5000);
        return steady ? last : std::vector<uint32_t>{};
    }

    // Waits until the window is back at its own size showing `picture`.
    bool window_shows(int width, int height, const std::vector<uint32_t>& picture)
    {
        return wait_until(
            [&] {
                int seen_width = 0, seen_height = 0;
                window_pixels(session, seen_width, seen_height);
                return seen_width == width && seen_height == height && window_picture(session) == picture;
            },
            10000);
    }

    void save_screen(const std::string& name)
    {
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = screen_pixels(session, width, height);
        if (!pixels.empty()) write_png(artifact(name), pixels, width, height);
    }

    std::string read_stderr()
    {
        const std::vector<uint8_t> bytes = game_file(session, "stderr.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    // Waits for the program to end and checks its exit code.
    void expect_exit(int code)
    {
        const int seen = wait_for_exit(session, exit_timeout_ms);
        EXPECT_EQ(seen, code) << "expected the program to end with code " << code
                              << (seen < 0 ? "; it was still running" : "; it ended with another")
                              << ". stderr: " << read_stderr();
    }

    void TearDown() override { end_session(session); }
};

}  // namespace

TEST_F(EndToEnd, TheWindowHasItsCaptionsAndEscapeOnTheTitleLeavesAFreshSaveFile)
{
    start();
    EXPECT_EQ(window_caption(session), caption);
    EXPECT_EQ(icon_caption(session), game_icon_title);
    // The title shows its blue sign plate once drawn.
    EXPECT_TRUE(wait_until([&] { return shows_colour(session, 100, 26, 240, 35, 15); }, 5000))
        << "expected the title screen's sign in palette colour 15";
    save_screenshot(session, artifact("title.png"));
    // Scaled by a whole factor with nearest-neighbour sampling: every pixel of
    // the window is one of the palette's colours, none a blend of two.
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = window_pixels(session, width, height);
    EXPECT_EQ(width % 320, 0);
    EXPECT_EQ(width / 320, height / 256);
    const auto blended = std::count_if(pixels.begin(), pixels.end(), [](uint32_t value) {
        return std::find(palette.begin(), palette.end(), value) == palette.end();
    });
    EXPECT_EQ(blended, 0) << "pixels of the window that are no palette colour";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    EXPECT_EQ(first_difference(game_file(session, "Pellmora2.sav"), save_file_bytes(0, 1, default_hall_of_fame)),
              "none")
        << "expected a 246-byte file with world 1, windowed, and the built-in Hall of Fame";
}

TEST_F(EndToEnd, ArgumentsOtherThanHelpAndVersionAreIgnored)
{
    start({}, {}, {"--fullscreen", "-h", "--Version", "world_05"});
    EXPECT_EQ(window_caption(session), caption);
    EXPECT_TRUE(wait_until([&] { return shows_colour(session, 100, 26, 240, 35, 15); }, 5000))
        << "expected the title screen's sign in palette colour 15";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    EXPECT_EQ(game_file(session, "stdout.txt").size(), 0u) << "expected no usage or version printed";
    EXPECT_EQ(first_difference(game_file(session, "Pellmora2.sav"), save_file_bytes(0, 1, default_hall_of_fame)),
              "none")
        << "expected the windowed game's fresh save file, as without arguments";
}

TEST_F(EndToEnd, PlayingTwoWorldsAndSavingKeepsWorld3AfterTheWindowIsClosed)
{
    start();
    std::vector<std::string> keys{"space"};
    for (const int world : {1, 2}) {
        const std::vector<std::string> moves = keys_of(solution_of(world));
        keys.insert(keys.end(), moves.begin(), moves.end());
    }
    keys.emplace_back("s");
    ASSERT_TRUE(press_keys(session, keys, move_key_delay_ms));
    ASSERT_TRUE(wait_until(
        [&] {
            const std::vector<uint8_t> file = game_file(session, "Pellmora2.sav");
            return file.size() == 246 && file[4] == 3;
        },
        60000))
        << "expected the save key to store world 3 after worlds 1 and 2";
    EXPECT_TRUE(wait_until([&] { return shows_colour(session, 200, 0, 287, 7, 6); }, 5000))
        << "expected \"Game Saved!\" in palette colour 6";
    save_screenshot(session, artifact("world.png"));
    ASSERT_TRUE(close_window(session));
    expect_exit(0);
    const std::vector<uint8_t> file = game_file(session, "Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(file[4], 3) << "the world being played is not stored on exit; the saved one stays";
}

TEST_F(EndToEnd, GivingUpAfterTwoWorldsPutsTheTypedNameIntoTheHallOfFame)
{
    start();
    std::vector<std::string> keys{"space"};
    uint32_t moves = 0, pushes = 0;
    for (const int world : {1, 2}) {
        const std::vector<std::string> world_keys = keys_of(solution_of(world));
        keys.insert(keys.end(), world_keys.begin(), world_keys.end());
        const ReplayResult counts = counts_of(world);
        moves += static_cast<uint32_t>(counts.moves);
        pushes += static_cast<uint32_t>(counts.pushes);
    }
    keys.emplace_back("Escape");  // give up in world 3
    ASSERT_TRUE(press_keys(session, keys, move_key_delay_ms));
    // The name entry's prompt appears on the summary.
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 52, 12, 275, 19, 22); }, 60000))
        << "expected the name prompt in palette colour 22 on the summary";
    save_screenshot(session, artifact("summary.png"));
    ASSERT_TRUE(type_text(session, "Tester"));
    ASSERT_TRUE(press_keys(session, {"Return"}));
    // The table is repainted with the new row; then back to the title and out.
    ASSERT_TRUE(wait_until([&] { return !shows_colour(session, 52, 12, 203, 19, 22); }, 10000))
        << "expected the prompt to go once the name was entered";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 100, 26, 240, 35, 15); }, 10000))
        << "expected the title screen after leaving the summary";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);

    // The rank the ranking rule gives: above every entry with a lower world,
    // or the same world and a higher score.
    std::array<HallOfFameEntry, 10> expected = default_hall_of_fame;
    int rank = 9;
    while (rank > 1 && (expected[rank - 1].world < 3 ||
                        (expected[rank - 1].world == 3 &&
                         3 * pushes + moves < 3 * expected[rank - 1].pushes + expected[rank - 1].moves)))
        --rank;
    for (int i = 9; i > rank; --i) expected[i] = expected[i - 1];
    expected[rank] = hall_of_fame_entry(3, pushes, moves, "Tester");
    const std::vector<uint8_t> file = game_file(session, "Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0}));
    // Each ranked record: world, totals and name (a moved name may leave
    // bytes of the longer one it replaced behind its terminating zero).
    for (int i = 1; i <= 9; ++i) {
        HallOfFameEntry seen{};
        std::memcpy(&seen, file.data() + 6 + 24 * i, 24);
        EXPECT_EQ(seen.world, expected[i].world) << "entry " << i;
        EXPECT_EQ(seen.pushes, expected[i].pushes) << "entry " << i;
        EXPECT_EQ(seen.moves, expected[i].moves) << "entry " << i;
        EXPECT_STREQ(seen.name.data(), expected[i].name.data()) << "entry " << i;
    }

    // The game's record is kept beside the save file, named by its date and result.
    std::vector<std::string> records;
    for (const auto& entry : std::filesystem::directory_iterator(session.folder + "/Pellmora2.records"))
        records.push_back(entry.path().filename().string());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].ends_with("_world-03_" + std::to_string(pushes) + "-pushes_" + std::to_string(moves) +
                                     "-moves_Tester.txt"))
        << records[0];
    const std::vector<uint8_t> kept = game_file(session, "Pellmora2.records/" + records[0]);
    std::ifstream expected_record(source_path("tests/records/give_up_at_world_3.txt"), std::ios::binary);
    const std::string expected_text{std::istreambuf_iterator<char>(expected_record), {}};
    EXPECT_EQ(std::string(kept.begin(), kept.end()), expected_text);
}

TEST_F(EndToEnd, ALoadedGameStartsTheSavedWorldAndNeverEntersTheHallOfFame)
{
    start({}, save_file_bytes(0, 3, default_hall_of_fame));
    ASSERT_TRUE(press_keys(session, {"l"}));
    // World 3 is 7 cells wide: its walls start at x 104.
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 163, 0, 186, 7, 13); }, 10000));
    ASSERT_TRUE(press_keys(session, {"Escape"}));  // give up: game over without a summary
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 0, 0, 319, 255, 5); }, 10000))
        << "expected the light box of \"GAME OVER!\"";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 100, 26, 240, 35, 15); }, 10000))
        << "expected the title screen after the loaded game's game over";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    EXPECT_EQ(first_difference(game_file(session, "Pellmora2.sav"), save_file_bytes(0, 3, default_hall_of_fame)),
              "none")
        << "the Hall of Fame is unchanged and the saved world stays 3";
}

TEST_F(EndToEnd, KeypadEnterTogglesTheStoredFullscreenFlag)
{
    start();
    ASSERT_TRUE(press_keys(session, {"KP_Enter"}));
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    const std::vector<uint8_t> file = game_file(session, "Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(file[0], 1) << "expected the fullscreen flag set";
}

TEST_F(EndToEnd, FullscreenShowsWholeFourPixelBlocksCentredOnBlackAndKeypadEnterBringsTheWindowBack)
{
    start_on_desktop(1920, 1080, save_file_bytes(0, 3, default_hall_of_fame));
    show_loaded_game_over();
    const std::vector<uint32_t> picture = steady_picture();
    ASSERT_FALSE(picture.empty()) << "the game-over picture did not hold still";
    int window_x = 0, window_y = 0, width = 0, height = 0;
    ASSERT_TRUE(window_position(session, window_x, window_y));
    window_pixels(session, width, height);
    ASSERT_EQ(width, 960) << "the window's own scale on this desktop is 3";
    ASSERT_EQ(height, 768);

    // 1080 / 256 is 4.2: whole blocks of 4 make 1280 x 1024, centred at (320, 28).
    ASSERT_TRUE(press_keys(session, {"KP_Enter"}));
    std::string fault;
    wait_until(
        [&] {
            int screen_width = 0, screen_height = 0;
            const std::vector<uint32_t> screen = screen_pixels(session, screen_width, screen_height);
            fault = fullscreen_fault(screen, screen_width, screen_height, picture, 4, 320, 28);
            return fault.empty();
        },
        10000);
    save_screen("fullscreen_1920x1080.png");
    EXPECT_EQ(fault, "") << "what the screen showed is in fullscreen_1920x1080.png";

    ASSERT_TRUE(press_keys(session, {"KP_Enter"}));
    EXPECT_TRUE(window_shows(960, 768, picture)) << "expected the 960 x 768 window with the same picture";
    // The window manager may first map the window at its own spot before
    // the window is put back where it stood.
    int back_x = 0, back_y = 0;
    wait_until([&] { return window_position(session, back_x, back_y) && back_x == window_x && back_y == window_y; },
               5000);
    EXPECT_EQ(back_x, window_x) << "the window's place before fullscreen";
    EXPECT_EQ(back_y, window_y);

    ASSERT_TRUE(press_keys(session, {"Escape"}));
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 100, 26, 240, 35, 15); }, 10000))
        << "expected the title screen after the game over";
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    EXPECT_EQ(game_file(session, "Pellmora2.sav").at(0), 0) << "switched twice: windowed again";
}

TEST_F(EndToEnd, AGameSavedFullscreenStartsInWholeThreePixelBlocksOnA1366x768Desktop)
{
    start_on_desktop(1366, 768, save_file_bytes(1, 3, default_hall_of_fame));
    show_loaded_game_over();
    ASSERT_FALSE(steady_picture().empty()) << "the game-over picture did not hold still";
    int screen_width = 0, screen_height = 0;
    const std::vector<uint32_t> screen = screen_pixels(session, screen_width, screen_height);
    save_screen("fullscreen_1366x768.png");

    // The window shows the game's own frame at its whole scale, 2 here: the
    // reference for the fullscreen picture taken before.
    ASSERT_TRUE(press_keys(session, {"KP_Enter"}));
    ASSERT_TRUE(wait_until(
        [&] {
            int width = 0, height = 0;
            window_pixels(session, width, height);
            return width == 640 && height == 512;
        },
        10000))
        << "expected the 640 x 512 window after keypad Enter";
    const std::vector<uint32_t> picture = steady_picture();
    ASSERT_FALSE(picture.empty());
    // 768 / 256 is 3: blocks of 3 make 960 x 768, centred at (203, 0).
    EXPECT_EQ(fullscreen_fault(screen, screen_width, screen_height, picture, 3, 203, 0), "")
        << "what the screen showed is in fullscreen_1366x768.png";

    ASSERT_TRUE(press_keys(session, {"Escape"}));
    ASSERT_TRUE(wait_until([&] { return shows_colour(session, 100, 26, 240, 35, 15); }, 10000));
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    EXPECT_EQ(game_file(session, "Pellmora2.sav").at(0), 0);
}

TEST_F(EndToEnd, TheEndingFollowsTheLastWorld)
{
    start({}, save_file_bytes(0, 34, default_hall_of_fame));
    std::vector<std::string> keys{"l"};
    const std::vector<std::string> moves = keys_of(solution_of(34));
    keys.insert(keys.end(), moves.begin(), moves.end());
    ASSERT_TRUE(press_keys(session, keys, move_key_delay_ms));
    // The moat's water below its surface, x 112..159 from y 160 down.
    const bool ending_shown = wait_until(
        [&] { return shows_colour(session, 120, 200, 150, 250, 15) && shows_colour(session, 173, 27, 292, 33, 6); },
        120000);
    if (!ending_shown) save_screenshot(session, artifact("ending-not-shown.png"));
    ASSERT_TRUE(ending_shown) << "expected the ending's moat and \"Congratulations\"; what the window showed "
                                 "instead is in ending-not-shown.png";
    save_screenshot(session, artifact("ending.png"));
    ASSERT_TRUE(close_window(session));
    expect_exit(0);
}

TEST(EndToEndFailure, AudioThatCannotBeOpenedEndsWithTheTwoWarningLines)
{
    Session session;
    std::string error;
    ASSERT_TRUE(start_x_server(session, error)) << error;
    ASSERT_TRUE(start_game(session, {"SDL_AUDIODRIVER=no-such-audio"}, error)) << error;
    const int code = wait_for_exit(session, exit_timeout_ms);
    const std::vector<uint8_t> bytes = game_file(session, "stderr.txt");
    const std::string text(bytes.begin(), bytes.end());
    end_session(session);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(text.rfind("Warning: Couldn't set 22050 Hz 8-bit audio\n- Reason: ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

TEST_F(EndToEnd, WatchingARecordPlaysItToTheSummaryAndLeavesThePlayersFilesAlone)
{
    const std::string record = source_path("tests/records/give_up_at_world_3.txt");
    const std::string watch_caption = std::string(game_title) + " \u2014 watching give_up_at_world_3";
    std::string error;
    ASSERT_TRUE(start_x_server(session, error)) << error;
    const std::vector<uint8_t> players_file = save_file_bytes(0, 7, default_hall_of_fame);
    ASSERT_TRUE(start_game(session, {}, error, {"--watch", record}, players_file)) << error;
    ASSERT_TRUE(wait_for_window(session, watch_caption, start_timeout_ms))
        << "expected a window captioned \"" << watch_caption << "\". stderr: " << read_stderr();
    // Double speed; the save and load keys and the joystick's fire are not the viewer's.
    ASSERT_TRUE(press_keys(session, {"f", "s", "l", "Return"}, 200));
    // The summary: "World" and "Pushes" on the black top line.
    EXPECT_TRUE(wait_until(
        [&] { return shows_colour(session, 22, 0, 62, 6, 21) && shows_colour(session, 110, 0, 158, 6, 10); }, 60000))
        << "expected the summary after the watched game";
    save_screenshot(session, artifact("watched_summary.png"));
    ASSERT_TRUE(press_keys(session, {"Escape"}));
    expect_exit(0);
    EXPECT_EQ(first_difference(game_file(session, "Pellmora2.sav"), players_file), "none")
        << "watching must leave the save file as it was";
    struct stat folder {};
    EXPECT_NE(stat((session.folder + "/Pellmora2.records").c_str(), &folder), 0) << "a watched game keeps no record";
}
