// The save file: its byte layout, short, long and damaged files, and a save
// that cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "harness/harness.h"
#include "shell/base/default_hall_of_fame.h"
#include "shell/base/game_state.h"
#include "shell/flow.h"
#include "shell/save/save_file.h"

using SaveFileTest = GameTest;

namespace {

std::vector<uint8_t> file_with(std::size_t size, uint8_t fill)
{
    return std::vector<uint8_t>(size, fill);
}

}  // namespace

TEST_F(SaveFileTest, TheWholeFileIs246LittleEndianBytesWithTheTableAsItLies)
{
    game.fullscreen = 1;
    game.world_number = 0x1234;
    game.hall_of_fame[3].reserved = 0xBEEF;  // kept as it was read
    game.hall_of_fame[3].pushes = 0x01020304;
    ASSERT_TRUE(write_save_file());
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6), (std::vector<uint8_t>{1, 0, 0, 0, 0x34, 0x12}));
    const uint8_t* record = file.data() + 6 + 3 * 24;
    EXPECT_EQ(record[2], 0xEF);
    EXPECT_EQ(record[3], 0xBE);
    EXPECT_EQ(std::vector<uint8_t>(record + 4, record + 8), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_FALSE(std::filesystem::exists("Pellmora2.sav.new"));

    reset_game_state();
    read_start_up_fields();
    read_saved_world();
    EXPECT_EQ(game.fullscreen, 1);
    EXPECT_EQ(game.world_number, 0x1234);
    EXPECT_EQ(game.hall_of_fame[3].reserved, 0xBEEF);
    EXPECT_EQ(game.hall_of_fame[3].pushes, 0x01020304u);
}

TEST_F(SaveFileTest, ShortLongAndDamagedFilesTakeOnlyTheFieldsTheyHoldWhole)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t fullscreen;
        uint16_t world;  // read by the load key after the title set world 1
        bool default_table;
    };
    std::vector<uint8_t> long_file = file_with(1000, 0);
    long_file[0] = 1;
    long_file[4] = 9;
    std::vector<uint8_t> nonsense = file_with(246, 0xFF);  // every value at its largest, names without a NUL
    const Case cases[] = {
        {"no file", {}, 0, 1, true},
        {"empty", file_with(0, 0), 0, 1, true},
        {"3 bytes", file_with(3, 7), 0, 1, true},
        {"5 bytes", file_with(5, 7), 0x07070707, 1, true},  // the world lies partly beyond the end
        {"6 bytes", file_with(6, 7), 0x07070707, 0x0707, true},
        {"245 bytes", file_with(245, 0), 0, 0, true},  // the table lies partly beyond the end
        {"1000 bytes", long_file, 1, 9, false},
        {"nonsense", nonsense, -1, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        harness_reset();
        if (std::strcmp(c.what, "no file") != 0) write_file("Pellmora2.sav", c.bytes);
        read_start_up_fields();
        game.world_number = 1;
        read_saved_world();
        EXPECT_EQ(game.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(game.world_number, c.world) << c.what;
        EXPECT_EQ(std::memcmp(game.hall_of_fame.data(), default_hall_of_fame.data(), 240) == 0, c.default_table)
            << c.what;
    }
    // Whatever was read, the next save writes a whole, well-formed file again.
    ASSERT_TRUE(write_save_file());
    EXPECT_EQ(read_file("Pellmora2.sav").size(), 246u);
}

TEST_F(SaveFileTest, AFailedSaveKeepsTheFileOnDiskAndSaysSo)
{
    std::vector<uint8_t> old = file_with(246, 0);
    old[4] = 12;
    write_file("Pellmora2.sav", old);
    std::filesystem::create_directory("Pellmora2.sav.new");  // nothing can be written beside it
    game.world_number = 15;
    EXPECT_FALSE(write_save_file());
    EXPECT_EQ(read_file("Pellmora2.sav"), old);

    // A folder the game may not write to at all.
    if (getuid() != 0) {  // root writes anywhere
        std::filesystem::remove("Pellmora2.sav.new");
        chmod(".", 0555);
        EXPECT_FALSE(write_save_file());
        chmod(".", 0755);
        EXPECT_EQ(read_file("Pellmora2.sav"), old);
    }
}

TEST_F(SaveFileTest, ShutdownKeepsTheSavedWorldAndStoresTheCurrentFlagAndTable)
{
    std::vector<uint8_t> old = file_with(246, 0);
    old[4] = 12;
    write_file("Pellmora2.sav", old);
    game.world_number = 15;
    game.fullscreen = 1;
    game.hall_of_fame[9].world = 30;
    shut_down();
    const std::vector<uint8_t> file = read_file("Pellmora2.sav");
    ASSERT_EQ(file.size(), 246u);
    EXPECT_EQ(file[0], 1);
    EXPECT_EQ(file[4], 12);
    EXPECT_EQ(file[6 + 9 * 24], 30);

    // With no file at all, shutdown creates one holding world 1.
    harness_reset();
    game.world_number = 15;
    shut_down();
    EXPECT_EQ(read_file("Pellmora2.sav")[4], 1);
}
