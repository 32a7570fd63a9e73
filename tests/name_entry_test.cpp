// The name entry on the game-over summary: accepted characters, Backspace
// and Delete, held keys and modifiers, the time-out and the ways out.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "screen_checks.h"
#include "screens/hall_of_fame_row.h"
#include "screens/name_entry.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"

using NameEntryTest = GameTest;

namespace {

struct Key {
    uint32_t sym;
    uint16_t unicode;
};

// A key pressed and released.
void press(Key key)
{
    push_key_down(key.sym, key.unicode);
    push_key_up(key.sym);
}

void type(const std::string& text)
{
    for (const char c : text) press({static_cast<uint32_t>(c), static_cast<uint16_t>(c)});
}

constexpr Key backspace{key_backspace, 8};
constexpr Key delete_key{key_delete, 127};
constexpr Key return_key{key_return, 13};

// A result that enters as entry 1.
void set_winning_result()
{
    game.music_on = 0;
    game.world_number = 22;
    game.total_pushes = 100;
    game.total_moves = 400;
}

std::string name_of(int entry)
{
    const HallOfFameEntry& e = game.hall_of_fame[entry];
    return std::string(e.name.data(), static_cast<std::size_t>(hall_of_fame_name_length(e)));
}

}  // namespace

TEST_F(NameEntryTest, TypedCharactersBecomeTheFontsOwnCodes)
{
    struct Case {
        uint16_t unicode;
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {' ', 32},      {'A', 65},      {'z', 122},     {'~', 126},     {'0', -1},   {'9', -1},
        {'!', -1},      {'@', -1},      {127, -1},      {8, -1},        {13, -1},    {0, -1},
        {0x0410, 192},  {0x0416, 198},  {0x044F, 255},  {0x0401, 168},  {0x0451, 184},
        {0x00A9, 169},  {0x2116, 185},  {0x00A0, 160},  {0x0457, 191},
        {0x00E9, -1},   // e acute: no such glyph, not the Cyrillic letter at 233
        {0x20AC, -1},   // the euro sign sits at 136, where the font only has a box
        {0x0080, -1},   {0x00FF, -1},   {0x0450, -1},   {0x3042, -1},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(font_code_for(c.unicode), c.code) << std::hex << c.unicode;
}

TEST_F(NameEntryTest, TheNameIsWhatWasTypedUntilReturn)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;  // pressed and released in turn
        std::string name;
    };
    const Case cases[] = {
        {"Return at once", {return_key}, "Mr.Enter"},
        {"three letters", {{'a', 'a'}, {'b', 'b'}, {'c', 'c'}, return_key}, "abc"},
        {"digits and ! ignored, space taken", {{'1', '1'}, {'!', '!'}, {' ', ' '}, {'x', 'x'}, return_key}, " x"},
        {"keypad Enter", {{'z', 'z'}, {key_keypad_enter, 13}}, "z"},
        {"Backspace with nothing typed", {backspace, return_key}, "Mr.Enter"},
        {"one typed, one deleted", {{'a', 'a'}, backspace, return_key}, ""},
        {"Delete removes the last", {{'a', 'a'}, {'b', 'b'}, delete_key, return_key}, "a"},
        {"Delete all", {{'a', 'a'}, delete_key, delete_key, return_key}, ""},
        {"deleted then typed again", {{'a', 'a'}, {'b', 'b'}, backspace, {'c', 'c'}, return_key}, "ac"},
        {"m is a letter here", {{'m', 'm'}, return_key}, "m"},
        {"Cyrillic", {{'f', 0x0416}, {'e', 0x0401}, return_key}, "\xC6\xA8"},
        {"Latin-1 letter ignored", {{'e', 0x00E9}, {'e', 'e'}, return_key}, "e"},
    };
    for (const Case& c : cases) {
        harness_reset();
        set_winning_result();
        for (const Key& key : c.keys) press(key);
        push_key_down(key_escape);
        game_over_summary();
        EXPECT_EQ(name_of(0), c.name) << c.what;
        EXPECT_EQ(name_of(1), c.name) << c.what;
        EXPECT_EQ(game.hall_of_fame[1].world, 22) << c.what;
        EXPECT_EQ(name_of(2), "Tamsolin") << c.what;
        EXPECT_EQ(game.back_to_title, 1) << c.what;
        EXPECT_EQ(game.fullscreen, 0) << c.what;
        EXPECT_EQ(game.music_on, 0) << c.what;
    }
}

TEST_F(NameEntryTest, AKeyDownWhileAnotherIsHeldCountsOnlyForAModifier)
{
    struct Case {
        const char* what;
        std::vector<std::pair<bool, Key>> events;  // true: down, false: up
        std::string name;
    };
    const Key a{'a', 'a'};
    const Key b{'b', 'b'};
    const Key shift{key_left_shift, 0};
    // clang-format off
    const Case cases[] = {
        {"b while a is held", {{true, a}, {true, b}, {false, b}, {false, a}}, "a"},
        {"Shift and a", {{true, shift}, {true, {'a', 'A'}}, {false, {'a', 0}}, {false, shift}}, "A"},
        {"right Shift, two capitals",
         {{true, {key_right_shift, 0}}, {true, {'x', 'X'}}, {false, {'x', 0}}, {true, {'y', 'Y'}}, {false, {'y', 0}},
          {false, {key_right_shift, 0}}},
         "XY"},
        {"Caps Lock and Alt", {{true, {301, 0}}, {true, {308, 0}}, {true, {'q', 'q'}}}, "q"},
    };
    // clang-format on
    for (const Case& c : cases) {
        harness_reset();
        set_winning_result();
        for (const auto& [down, key] : c.events) {
            if (down) {
                push_key_down(key.sym, key.unicode);
            } else {
                push_key_up(key.sym);
            }
        }
        push_key_up('z');
        press(return_key);
        push_key_down(key_escape);
        game_over_summary();
        EXPECT_EQ(name_of(1), c.name) << c.what;
    }
}

TEST_F(NameEntryTest, AKeyDownStillInTheRecordIsNotTypedAgain)
{
    set_winning_result();
    game.event = InputEvent{event_key_down, 'x', 'x'};
    // The entry's first ticks find no new event and see the old key-down.
    at_ms(1200, [] {
        push_key_up('x');
        type("y");
        press(return_key);
        push_key_down(key_escape);
    });
    game_over_summary();
    EXPECT_EQ(name_of(1), "y");
}

TEST_F(NameEntryTest, TheKeyThatEndsTheEntryIsSpentBeforeTheSummarysWait)
{
    // Still held when the entry ends: the ninth character as q or space, or keypad Enter.
    struct Case {
        const char* what;
        std::string typed;
        Key held;
        std::string name;
    };
    const Case cases[] = {
        {"ninth as q", "abcdefgh", {'q', 'q'}, "abcdefghq"},
        {"ninth as space", "abcdefgh", {' ', ' '}, "abcdefgh "},
        {"keypad Enter", "ab", {key_keypad_enter, 13}, "ab"},
        {"characters after the ninth", "abcdefghijk", {'l', 'l'}, "abcdefghi"},
    };
    for (const Case& c : cases) {
        harness_reset();
        set_winning_result();
        type(c.typed);
        push_key_down(c.held.sym, c.held.unicode);
        constexpr uint64_t leave_at = 5000;
        key_down_at(leave_at, key_escape);
        game_over_summary();
        EXPECT_EQ(name_of(1), c.name) << c.what;
        EXPECT_GE(now_ms(), leave_at) << c.what;  // the summary waited for Escape
        EXPECT_EQ(game.fullscreen, 0) << c.what;
        EXPECT_EQ(game.back_to_title, 1) << c.what;
    }
}

TEST_F(NameEntryTest, OnlyAnEntryEndedByAKeyDownSpendsThatKey)
{
    struct Case {
        const char* what;
        std::string typed;  // pressed and released first
        Key last;           // then pressed and held; sym 0: the window is closed instead
        InputEvent record;  // the event record when the entry has ended
    };
    const Case cases[] = {
        {"Return", "", return_key, {event_key_down, key_consumed, 13}},
        {"keypad Enter", "ab", {key_keypad_enter, 13}, {event_key_down, key_consumed, 13}},
        {"the ninth character", "abcdefgh", {'q', 'q'}, {event_key_down, key_consumed, 'q'}},
        {"the time-out, Escape held", "ab", {key_escape, 27}, {event_key_down, key_escape, 27}},
        {"the window's close", "ab", {0, 0}, {event_quit, 0, 0}},
    };
    for (const Case& c : cases) {
        harness_reset();
        type(c.typed);
        if (c.last.sym != 0) {
            push_key_down(c.last.sym, c.last.unicode);
        } else {
            push_quit();
        }
        enter_name();
        EXPECT_EQ(game.event.type, c.record.type) << c.what;
        EXPECT_EQ(game.event.sym, c.record.sym) << c.what;
        EXPECT_EQ(game.event.unicode, c.record.unicode) << c.what;
    }
}

TEST_F(NameEntryTest, EscapeHeldThroughTheTimeOutLeavesTheSummaryAtOnce)
{
    set_winning_result();
    push_key_down(key_escape, 27);
    game_over_summary();
    EXPECT_EQ(name_of(1), "Mr.Enter");
    EXPECT_EQ(game.back_to_title, 1);
    // The pause, the entry's ticks, the pause before the repaint, and one wait
    // of the summary's first pass, which finds Escape still in the record.
    EXPECT_EQ(now_ms(), 900 + 7280 * 18 + 18 + 18u);
}

TEST_F(NameEntryTest, LeftAloneTheEntryEndsAfter7280TicksAndTheSummaryAfter3501Passes)
{
    set_winning_result();
    game_over_summary();
    std::vector<uint32_t> expected{900};
    expected.insert(expected.end(), 7280 + 1 + 2 * 3501, 18);
    EXPECT_EQ(wait_log(), expected);
    EXPECT_EQ(name_of(1), "Mr.Enter");
    EXPECT_EQ(game.back_to_title, 1);
    // The prompt row is cleared and the table repainted with the new entry.
    EXPECT_TRUE(area_shows(53, 12, 276, 20, [] {}));
    EXPECT_TRUE(area_shows(32, 74, 287, 81, [] { draw_text(32, 80, "1. Mr.Enter..022.....100.....400", 32, 1); }));
    EXPECT_TRUE(area_shows(32, 218, 287, 225, [] { draw_text(32, 224, "9. Zekra.....002.......6......10", 32, 30); }));
    EXPECT_EQ(update_log().back(), (UpdateRect{0, 0, 320, 256}));
}

TEST_F(NameEntryTest, ClosingTheWindowDuringTheEntryStillInsertsTheResult)
{
    set_winning_result();
    type("ab");
    push_quit();
    push_key_down(key_escape);
    game_over_summary();
    EXPECT_EQ(name_of(1), "ab");
    EXPECT_EQ(game.quit_requested, 1);
    EXPECT_EQ(game.back_to_title, 0);
    // Four key events and the close, one a tick; the pause before the repaint; no final wait.
    std::vector<uint32_t> expected{900};
    expected.insert(expected.end(), 5 + 1, 18);
    EXPECT_EQ(wait_log(), expected);
}

TEST_F(NameEntryTest, AQuitAlreadyRequestedInsertsTheDefaultNameAtOnce)
{
    set_winning_result();
    game.quit_requested = 1;
    type("ab");
    game_over();
    EXPECT_EQ(name_of(1), "Mr.Enter");
    EXPECT_EQ(game.hall_of_fame[1].world, 22);
    EXPECT_EQ(wait_log(), (std::vector<uint32_t>{18, 90, 900, 18}));
    EXPECT_EQ(game.back_to_title, 0);
}

TEST_F(NameEntryTest, TheCursorStandsAfterTheTypedLettersWithTheDotsBeyond)
{
    set_winning_result();
    type("abc");
    press(backspace);
    press(return_key);
    push_key_down(key_escape);
    // The nine places as the last tick of the entry pushed them.
    std::vector<uint32_t> row;
    at_each_update([&] {
        if (update_log().back() == UpdateRect{204, 12, 72, 8}) row = screen_snapshot();
    });
    game_over_summary();
    ASSERT_FALSE(row.empty());
    const std::vector<uint32_t> now = screen_snapshot();
    restore_snapshot(row);
    EXPECT_TRUE(area_shows(52, 11, 275, 19, [] {
        draw_text(52, 18, "Enter Your Name -> ", 19, 22);
        draw_text(204, 18, "ab.", 3, 6);  // the letters and the cursor
        draw_text(228, 18, "......", 6, 22);
    }));
    restore_snapshot(now);
}
