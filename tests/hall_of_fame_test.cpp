// The Hall of Fame: ranking with ties, insertion, damaged names and the
// painting of the table cell by cell.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "harness/harness.h"
#include "screen_checks.h"
#include "screens/hall_of_fame_row.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"

using HallOfFameTest = GameTest;

namespace {

// The default table as its rows read, entries 1 to 9.
// clang-format off
const std::array<std::string, 9> default_rows{
    "1. Tamsolin..021.....659....2253", "2. Quobrenia.014.....480....1626",
    "3. Ilvo/Dra..008.....195.....573", "4. Suka/Rel..006......78.....238",
    "5. Pemberuna.005......61.....193", "6. Tirovane..004......49.....159",
    "7. Olmira....003......20......40", "8. Zekra.....002.......6......10",
    "9. Hastibrel.002.......6......11",
};
// clang-format on
const std::array<uint8_t, 9> row_colour{1, 4, 13, 26, 29, 19, 18, 2, 30};

std::string row_text(int rank, const HallOfFameEntry& entry)
{
    const HallOfFameRow row = hall_of_fame_row(rank, entry);
    return std::string(row.data(), row.size());
}

// The default entry of that name.
const HallOfFameEntry& default_entry(const std::string& name)
{
    for (int i = 1; i <= 9; ++i)
        if (name == default_hall_of_fame[i].name.data()) return default_hall_of_fame[i];
    ADD_FAILURE() << "no default entry " << name;
    return default_hall_of_fame[0];
}

// Equal records; a name counts up to its NUL, the bytes after it may differ.
bool same_record(const HallOfFameEntry& a, const HallOfFameEntry& b)
{
    const int length = hall_of_fame_name_length(a);
    return a.world == b.world && a.reserved == b.reserved && a.pushes == b.pushes && a.moves == b.moves &&
           length == hall_of_fame_name_length(b) && std::memcmp(a.name.data(), b.name.data(), length) == 0;
}

HallOfFameEntry with_name_bytes(HallOfFameEntry entry, char byte)
{
    entry.name.fill(byte);  // twelve characters and no NUL, as a damaged file may hold
    return entry;
}

}  // namespace

TEST_F(HallOfFameTest, RowsReadCellByCell)
{
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(row_text(i, default_hall_of_fame[i]), default_rows[i - 1]);

    struct Case {
        int rank;
        HallOfFameEntry entry;
        std::string row;
    };
    const Case cases[] = {
        {1, hall_of_fame_entry(35, 12, 345, "Ninechars"), "1. Ninechars.035......12.....345"},
        {2, hall_of_fame_entry(1000, 123456, 0, ""), "2. ..........999..123456.......0"},
        {3, hall_of_fame_entry(7, 0, 9, "TenLetters"), "3. TenLetters007.......0.......9"},
        // Longer than their cells: the name is cut, the counts show as nines.
        {4, hall_of_fame_entry(7, 1234567, 4294967295u, "ElevenChars"), "4. ElevenChar007..999999..999999"},
        {5, with_name_bytes(hall_of_fame_entry(65535, 1, 2, ""), 'Z'), "5. ZZZZZZZZZZ999.......1.......2"},
        {6, hall_of_fame_entry(3, 999999, 1000000, "Six"), "6. Six.......003..999999..999999"},
        {7, hall_of_fame_entry(3, 100000, 999998, "Six"), "7. Six.......003..100000..999998"},
    };
    for (const Case& c : cases) EXPECT_EQ(row_text(c.rank, c.entry), c.row);
}

TEST_F(HallOfFameTest, ResultsRankByWorldThenScoreAndTiesStayBelow)
{
    struct Case {
        uint16_t world;
        uint32_t pushes, moves;
        bool qualifies;
        std::vector<std::string> order;  // names of entries 1..9 after the insertion
    };
    const std::string n = "Newcomer";
    // clang-format off
    const Case cases[] = {
        {2, 6, 11, false, {}},  // the same score as entry 9
        {1, 0, 0, false, {}},
        {2, 6, 10, true,  // equal to entry 8: it stays below it
         {"Tamsolin", "Quobrenia", "Ilvo/Dra", "Suka/Rel", "Pemberuna", "Tirovane", "Olmira", "Zekra", n}},
        {2, 6, 9, true,
         {"Tamsolin", "Quobrenia", "Ilvo/Dra", "Suka/Rel", "Pemberuna", "Tirovane", "Olmira", n, "Zekra"}},
        {22, 9999, 99999, true,
         {n, "Tamsolin", "Quobrenia", "Ilvo/Dra", "Suka/Rel", "Pemberuna", "Tirovane", "Olmira", "Zekra"}},
        {5, 60, 190, true,  // 370 against 376
         {"Tamsolin", "Quobrenia", "Ilvo/Dra", "Suka/Rel", n, "Pemberuna", "Tirovane", "Olmira", "Zekra"}},
        {5, 61, 193, true,
         {"Tamsolin", "Quobrenia", "Ilvo/Dra", "Suka/Rel", "Pemberuna", n, "Tirovane", "Olmira", "Zekra"}},
        {21, 659, 2252, true,
         {n, "Tamsolin", "Quobrenia", "Ilvo/Dra", "Suka/Rel", "Pemberuna", "Tirovane", "Olmira", "Zekra"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        harness_reset();
        game.world_number = c.world;
        game.total_pushes = c.pushes;
        game.total_moves = c.moves;
        std::strcpy(game.hall_of_fame[0].name.data(), n.c_str());
        EXPECT_EQ(hall_of_fame_qualifies(), c.qualifies) << c.world << " " << c.pushes << " " << c.moves;
        if (!c.qualifies) continue;

        hall_of_fame_insert();
        for (int i = 1; i <= 9; ++i) {
            const HallOfFameEntry& entry = game.hall_of_fame[i];
            const std::string name = entry.name.data();
            ASSERT_EQ(name, c.order[i - 1]) << "entry " << i << " for world " << c.world;
            const HallOfFameEntry expected =
                name == n ? hall_of_fame_entry(c.world, c.pushes, c.moves, n.c_str()) : default_entry(name);
            EXPECT_TRUE(same_record(entry, expected)) << "entry " << i;
        }
        // The scratch entry keeps its numbers.
        EXPECT_EQ(game.hall_of_fame[0].world, 154);
        EXPECT_EQ(game.hall_of_fame[0].pushes, 99999u);
        EXPECT_EQ(game.hall_of_fame[0].moves, 9999u);
    }
}

TEST_F(HallOfFameTest, ADamagedNameIsCopiedAndShownNoFurtherThanItsField)
{
    // A typed name and a name in the table, each without its NUL.
    game.hall_of_fame[0].name.fill('Z');
    game.hall_of_fame[4] = with_name_bytes(game.hall_of_fame[4], 'Y');
    const auto number_buffer = game.number_buffer;
    game.world_number = 22;
    hall_of_fame_insert();
    EXPECT_EQ(game.number_buffer, number_buffer);

    const HallOfFameEntry zeds = with_name_bytes(hall_of_fame_entry(22, 0, 0, ""), 'Z');
    const HallOfFameEntry wyes = with_name_bytes(default_hall_of_fame[4], 'Y');
    EXPECT_TRUE(same_record(game.hall_of_fame[1], zeds));
    EXPECT_TRUE(same_record(game.hall_of_fame[5], wyes));
    // Nothing next to the copied fields changed.
    for (const int i : {2, 4, 6, 9}) EXPECT_TRUE(same_record(game.hall_of_fame[i], default_hall_of_fame[i - 1])) << i;
    EXPECT_EQ(row_text(1, game.hall_of_fame[1]), "1. ZZZZZZZZZZ022.......0.......0");
    EXPECT_EQ(row_text(5, game.hall_of_fame[5]), "5. YYYYYYYYYY006......78.....238");

    // The drawn row stops with the field too.
    fill_box(0, 0, 319, 255, 0);
    draw_hall_of_fame(0);
    const std::string row5 = "5. YYYYYYYYYY006......78.....238";
    EXPECT_TRUE(area_shows(32, 146, 319, 153, [&] {
        fill_box(32, 146, 287, 153, 0);
        draw_text(32, 152, row5.c_str(), static_cast<int32_t>(row5.size()), 29);
    }));
}

TEST_F(HallOfFameTest, ARowWithOverLongFieldsKeepsToItsBoxWhenRepaintedAfterAnInsertion)
{
    // As a save file may hold it: a twelve-byte name without its NUL, counts
    // of seven and ten digits.
    game.hall_of_fame[3] = with_name_bytes(hall_of_fame_entry(8, 1234567, 4294967295u, ""), 'W');
    game.music_on = 0;
    game.world_number = 22;  // enters as entry 1 and moves that row down to entry 4
    game.total_pushes = 100;
    game.total_moves = 400;
    push_key_down(key_return, 13);
    push_key_up(key_return);
    push_key_down(key_escape);
    game_over_summary();

    ASSERT_EQ(game.hall_of_fame[4].pushes, 1234567u);
    EXPECT_TRUE(area_shows(32, 128, 287, 135, [] { draw_text(32, 134, "4. WWWWWWWWWW008..999999..999999", 32, 26); }));
    // Frame, floor and every row as a fresh painting of the new table shows
    // them: the repaint left nothing of the row's first place behind.
    EXPECT_TRUE(area_shows(10, 21, 313, 244, [] { draw_hall_of_fame(1); }));
    EXPECT_EQ(update_log().back(), (UpdateRect{0, 0, 320, 256}));
}

TEST_F(HallOfFameTest, TheTableIsPaintedCellByCell)
{
    fill_box(0, 0, 319, 255, 7);
    draw_hall_of_fame(1);

    // The frame of wall style 1 with the floor inside, and nothing around it.
    const auto tile_at = [](int tile, int x, int y) {
        return area_shows(x, y, x + 15, y + 15, [&] { blit_tile(tile, x, y); });
    };
    for (const auto& [x, y] : {std::pair{10, 21}, {298, 21}, {10, 229}, {298, 229}, {154, 229}, {10, 117}, {298, 213}})
        EXPECT_TRUE(tile_at(tile_wall + 1, x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{26, 37}, {282, 37}}) EXPECT_TRUE(tile_at(tile_floor, x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{9, 21}, {314, 100}, {150, 20}, {150, 245}, {0, 0}, {319, 255}})
        EXPECT_EQ(screen_pixel(x, y), palette[7]) << x << "," << y;

    // The shadowed title and the headings on their black boxes.
    EXPECT_TRUE(area_shows(125, 38, 223, 46, [] {
        draw_text(126, 45, "Hall Of Fame", 12, 13);
        draw_text(127, 45, "Hall Of Fame", 12, 23);
    }));
    struct Heading {
        const char* text;
        int box_left, box_right, text_x;
        uint8_t colour;
    };
    for (const Heading& h : {Heading{"Name", 73, 105, 74, 20}, Heading{"World", 127, 167, 128, 6},
                             Heading{"Pushes", 174, 222, 175, 25}, Heading{"Moves", 239, 279, 240, 9}}) {
        EXPECT_TRUE(area_shows(h.box_left, 56, h.box_right, 63, [&] {
            draw_text(h.text_x, 62, h.text, static_cast<int32_t>(std::strlen(h.text)), h.colour);
        })) << h.text;
    }

    // Each row on its black box, in its colour.
    for (int i = 1; i <= 9; ++i) {
        const std::string& row = default_rows[i - 1];
        EXPECT_TRUE(area_shows(32, 18 * i + 56, 287, 18 * i + 63,
                               [&] { draw_text(32, 62 + 18 * i, row.c_str(), 32, row_colour[i - 1]); }))
            << "row " << i;
    }

    // Without the frame only the title, headings and rows are painted.
    fill_box(0, 0, 319, 255, 7);
    draw_hall_of_fame(0);
    EXPECT_EQ(screen_pixel(10, 21), palette[7]);
    EXPECT_EQ(screen_pixel(30, 40), palette[7]);
    EXPECT_EQ(screen_pixel(125, 38), palette[0]);
    EXPECT_TRUE(area_shows(32, 74, 287, 81, [&] { draw_text(32, 80, default_rows[0].c_str(), 32, 1); }));
}
