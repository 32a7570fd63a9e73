// A game's record: what a tick keeps, its text form read back, and the replay
// that tells the game's outcome from it, on the game's own 34 worlds.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "assets/worlds.h"
#include "harness/solutions.h"
#include "shell/base/game_record.h"
#include "shell/base/keys.h"
#include "world/record_replay.h"

namespace {

// World 1 first (the stored strings run from world 34 down).
std::array<const char*, world_count> worlds_in_order()
{
    std::array<const char*, world_count> worlds{};
    // World n comes from index world_count - n: with 34 worlds, world 1 is world_strings[33] and
    // world 34 is world_strings[0].
    for (int n = 1; n <= world_count; ++n) worlds[n - 1] = world_strings[world_count - n];
    return worlds;
}
// These two are initialised in the order they are written, and our_worlds hashes worlds, so it has
// to stay below it.
const std::array<const char*, world_count> worlds = worlds_in_order();
const uint64_t our_worlds = world_set_hash(worlds);

std::string solutions(int first, int last)
{
    std::string moves;
    for (int n = first; n <= last; ++n) moves += solution_of(n);
    return moves;
}

std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string header(uint64_t hash = our_worlds)
{
    // The line is 43 characters with its line break. %016llx pads the hash with zeros to 16
    // lower-case digits, and the reader refuses a shorter one.
    char line[64];
    std::snprintf(line, sizeof line, "pellmora2-record 1 worlds %016llx\n", static_cast<unsigned long long>(hash));
    return line;
}

// The record of `events` read from its text, whole.
std::unique_ptr<GameRecord> record_of(const std::string& events, uint64_t hash = our_worlds)
{
    auto record = std::make_unique<GameRecord>();
    const RecordTextRead read = read_record_text(header(hash) + events, *record);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which does not
    // compile in a function that returns one.
    EXPECT_EQ(read.error, RecordTextError::none) << events.substr(0, 80);
    return record;
}

ReplaySummary replay(const std::string& events, uint64_t hash = our_worlds)
{
    return replay_record(*record_of(events, hash), worlds);
}

TEST(GameRecord, WholeGameByStoredSolutionsReachesTheEnding)
{
    const std::string game = solutions(1, world_count);
    ASSERT_EQ(game.size(), 1643u);
    const ReplaySummary summary = replay(game);
    EXPECT_EQ(summary.error, ReplayError::none);
    EXPECT_EQ(summary.world, 35);
    EXPECT_EQ(summary.pushes, 572u);
    EXPECT_EQ(summary.moves, 1643u);
    // Three lives at the start and one more for each of the 34 worlds solved.
    EXPECT_EQ(summary.lives, 37);
}

// World 1: the player starts under floor (U then D walks back); its solution
// URUURRDDLDD makes 11 moves and 3 pushes, U R being a walk and a push.
// World 2's RUDLLURUU makes 9 and 3, R U a walk and a push.
struct Game {
    const char* what;
    std::string events;
    uint16_t world;
    uint32_t pushes;
    uint32_t moves;
};

TEST(GameRecord, OutcomesAsTheSummaryShowsThem)
{
    const std::string one = solution_of(1);
    const std::string two = solution_of(2);
    std::string one_giving_up_at_exit = one;
    // World 1's solution ends in D; the small d makes that last step onto the exit also the tick
    // on which the player gives up.
    one_giving_up_at_exit.back() = 'd';
    // A world's moves and pushes are booked when it is solved or retried with a life left; giving
    // up and the retry that ends the game drop them. The second case adds 11 + 2 + 9 = 22 moves
    // and 3 + 1 + 3 = 7 pushes. In the third, UR and UDUD are booked, 2 + 4 = 6 moves, and the
    // last UR is not. Giving up on the exit step still solves the world but leaves one life, so
    // the next A is game over.
    const Game games[] = {
        {"giving up books nothing of the world left", one + two + "DR" + "Q", 3, 6, 20},
        {"a retry books the world's counters", one + "RU" + "A" + two + "Q", 3, 7, 22},
        {"game over by the third retry, which books nothing", "UR" + std::string("A") + "UDUD" + "A" + "UR" + "A", 1, 1,
         6},
        {"giving up with a move onto the exit goes on", one_giving_up_at_exit + two + "Q", 3, 6, 20},
        {"...with one life: a retry is game over", one_giving_up_at_exit + "A", 2, 3, 11},
        {"giving up with a walk is game over", "u", 1, 0, 0},
        {"giving up with a move after moves", "UDU" + std::string("d"), 1, 0, 0},
        {"wasted walks count", repeat("UD", 3) + one + "Q", 2, 3, 17},
        {"a world's counter stops at 9999", repeat("UD", 5000) + one + "Q", 2, 3, 9999},
        {"giving up at once", "Q", 1, 0, 0},
    };
    for (const Game& game : games) {
        const ReplaySummary summary = replay(game.events);
        EXPECT_EQ(summary.error, ReplayError::none) << game.what;
        EXPECT_EQ(summary.world, game.world) << game.what;
        EXPECT_EQ(summary.pushes, game.pushes) << game.what;
        EXPECT_EQ(summary.moves, game.moves) << game.what;
    }
}

TEST(GameRecord, EveryReasonARecordIsNoGame)
{
    const std::string whole = solutions(1, world_count);
    struct Case {
        const char* what;
        std::string events;
        uint64_t hash;
        ReplayError error;
        uint32_t event;
    };
    // The event is a zero-based index into the letters. URR fails at 2, since the walk and the
    // first push succeed, and a letter after the whole game fails at 1643. A record that stops too
    // early reports its length, 11 for world 1 alone. our_worlds ^ 1 is still a well-formed hash,
    // so the reader takes the text and the replay refuses it.
    const Case cases[] = {
        {"a walk into a wall", "L", our_worlds, ReplayError::move_moves_nothing, 0},
        {"a push of a box against a box", "URR", our_worlds, ReplayError::move_moves_nothing, 2},
        {"giving up with a move into a wall", "UDl", our_worlds, ReplayError::move_moves_nothing, 2},
        {"a move after the ending", whole + "R", our_worlds, ReplayError::event_after_end, 1643},
        {"a move after giving up", "QU", our_worlds, ReplayError::event_after_end, 1},
        {"a retry after game over by retry", "AAAA", our_worlds, ReplayError::event_after_end, 3},
        {"a move after giving up with a walk", "uD", our_worlds, ReplayError::event_after_end, 1},
        {"no event at all", "", our_worlds, ReplayError::ends_before_end, 0},
        {"a game still in play", solution_of(1), our_worlds, ReplayError::ends_before_end, 11},
        {"other worlds", "Q", our_worlds ^ 1, ReplayError::other_worlds, 0},
    };
    for (const Case& c : cases) {
        const ReplaySummary summary = replay(c.events, c.hash);
        EXPECT_EQ(summary.error, c.error) << c.what;
        EXPECT_EQ(summary.event, c.event) << c.what;
        EXPECT_NE(replay_error_text(summary.error), "unknown error");
    }

    // A record put together by hand, not through the reader.
    auto record = std::make_unique<GameRecord>();
    start_record(*record, our_worlds);
    // The reader refuses an x, so the letter is put in directly; count has to be set too, or the
    // replay would see no event.
    record->events[0] = 'x';
    record->count = 1;
    EXPECT_EQ(replay_record(*record, worlds).error, ReplayError::unknown_letter);
    // The x is still there, so this also shows that eligibility is checked before the letters.
    spoil_record(*record);
    EXPECT_EQ(replay_record(*record, worlds).error, ReplayError::not_eligible);
}

TEST(GameRecord, TextsThatAreNoRecord)
{
    const std::string good = header();
    struct Case {
        const char* what;
        std::string text;
        RecordTextError error;
        std::size_t offset;
    };
    // Offsets count from the start of the text: after the 43 character header, URx fails at 45.
    // The header faults here give 0, and too many letters give the first one that does not fit.
    // good.substr(18) drops just the name and version. The NUL case passes a length of 3, because
    // the literal alone would end at the NUL.
    const Case cases[] = {
        {"empty", "", RecordTextError::bad_header, 0},
        {"no line break after the header", good.substr(0, good.size() - 1), RecordTextError::bad_header, 0},
        {"another version", "pellmora2-record 2" + good.substr(18), RecordTextError::bad_header, 0},
        {"another format", "pellmora3-record 1" + good.substr(18), RecordTextError::bad_header, 0},
        {"upper-case hex digits", "pellmora2-record 1 worlds ABCDEF0123456789\n", RecordTextError::bad_header, 0},
        {"a short hash", "pellmora2-record 1 worlds abcdef\n", RecordTextError::bad_header, 0},
        {"an unknown letter", good + "URx", RecordTextError::unknown_letter, good.size() + 2},
        {"a blank between letters", good + "U R", RecordTextError::unknown_letter, good.size() + 1},
        {"a lone CR", good + "U\rR", RecordTextError::unknown_letter, good.size() + 1},
        {"a NUL byte", good + std::string("U\0R", 3), RecordTextError::unknown_letter, good.size() + 1},
        {"a byte over 127", good + "U\xc3\xa9", RecordTextError::unknown_letter, good.size() + 1},
        {"more events than any game", good + std::string(record_capacity + 1, 'U'), RecordTextError::too_long,
         good.size() + record_capacity},
    };
    auto record = std::make_unique<GameRecord>();
    for (const Case& c : cases) {
        const RecordTextRead read = read_record_text(c.text, *record);
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_EQ(read.offset, c.offset) << c.what;
        // A refused text must not leave a record that can be replayed, even when some letters were
        // read before the fault.
        EXPECT_FALSE(record->eligible) << c.what;
    }
    // Line breaks, LF or CR LF, may stand anywhere between letters.
    std::string crlf = good;
    crlf.insert(crlf.size() - 1, "\r");
    ASSERT_EQ(read_record_text(crlf + "UD\r\n\nQ\n", *record).error, RecordTextError::none);
    EXPECT_EQ(std::string(record->events.data(), record->count), "UDQ");
    EXPECT_EQ(record->worlds, our_worlds);
}

// What one tick of play keeps, from the key chain's final direction.
TEST(GameRecord, EachTickOutcomeKeepsItsLetter)
{
    struct Tick {
        uint16_t direction;
        bool gave_up;
        bool moved;
        const char* kept;
    };
    // Giving up on the same tick as a move that worked keeps the move in lower case; without such
    // a move it becomes Q, even over a retry. A direction that moved nothing leaves no letter,
    // which keeps steps into walls out of the record.
    const Tick ticks[] = {
        {direction_right, false, true, "R"},   {direction_left, false, true, "L"},  {direction_down, false, true, "D"},
        {direction_up, false, true, "U"},      {direction_right, false, false, ""},  // a move that moved nothing
        {direction_up, true, true, "u"},                                             // Escape, then the joystick's move
        {direction_left, true, false, "Q"},                                          // ...into a wall: giving up
        {direction_retry, false, false, "A"},                                        // R or the fire button
        {direction_retry, true, false, "Q"},                                         // Escape, then the fire button
        {direction_give_up, true, false, "Q"},                                       // Escape or Q
        {direction_none, false, false, ""},
    };
    auto record = std::make_unique<GameRecord>();
    for (const Tick& tick : ticks) {
        start_record(*record, our_worlds);
        record_tick(*record, tick.direction, tick.gave_up, tick.moved);
        EXPECT_EQ(std::string(record->events.data(), record->count), tick.kept)
            << tick.direction << " " << tick.gave_up << " " << tick.moved;
    }
}

TEST(GameRecord, TheWrittenTextIsCanonicalAndReadsBack)
{
    auto record = std::make_unique<GameRecord>();
    start_record(*record, our_worlds);
    // Nothing here is replayed, so the letters need not make a legal game. The 80 letters of the
    // repeat alone force more than one line.
    const std::string game = solutions(1, 3) + "uU" + repeat("UD", 40) + "A" + "Q";
    for (char letter : game) {
        const bool gave_up = letter >= 'a';
        const char upper = gave_up ? static_cast<char>(letter - ('a' - 'A')) : letter;
        const uint16_t direction = upper == 'R'   ? direction_right
                                   : upper == 'L' ? direction_left
                                   : upper == 'D' ? direction_down
                                   : upper == 'U' ? direction_up
                                   : upper == 'A' ? direction_retry
                                                  : direction_give_up;
        // Turns a letter back into the tick that makes it: Q is giving up without a move, A a
        // retry, and a small letter both a move and giving up.
        record_tick(*record, direction, gave_up || upper == 'Q', upper != 'A' && upper != 'Q');
    }
    std::array<char, record_text_capacity> text{};
    const std::size_t size = write_record_text(*record, text);
    const std::string written(text.data(), size);

    // The header, then 64 letters a line, every line ending in LF.
    EXPECT_EQ(written.substr(0, record_header_size), header());
    std::size_t at = record_header_size;
    std::string letters;
    while (at < written.size()) {
        const std::size_t end = written.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, record_line_letters);
        // A line that is not the last must be full, or the same events could be written in more
        // than one way.
        if (end + 1 < written.size()) {
            EXPECT_EQ(end - at, record_line_letters);
        }
        letters += written.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_EQ(letters, game);

    auto read = std::make_unique<GameRecord>();
    ASSERT_EQ(read_record_text(written, *read).error, RecordTextError::none);
    EXPECT_EQ(std::string(read->events.data(), read->count), game);
    std::array<char, record_text_capacity> again{};
    // again.data() gives the same address before and after the write, so the order in which the
    // two arguments are evaluated does not matter.
    EXPECT_EQ(std::string(again.data(), write_record_text(*read, again)), written);

    // Too small a buffer writes nothing.
    std::array<char, 100> small{};
    EXPECT_EQ(write_record_text(*record, small), 0u);
}

TEST(GameRecord, AGameThatOutgrowsItsRecordOrLoadsIsNotEligible)
{
    auto record = std::make_unique<GameRecord>();
    start_record(*record, our_worlds);
    // Fills the record to its last place; a full record is still eligible.
    for (std::size_t i = 0; i < record_capacity; ++i) record_tick(*record, direction_up, false, true);
    EXPECT_TRUE(record->eligible);
    std::array<char, record_text_capacity> text{};
    // A full record's text takes the buffer to its last byte, so record_text_capacity must grow
    // with the header or the line breaks.
    EXPECT_EQ(write_record_text(*record, text), text.size());
    // One event too many spoils the whole record, as a text without its last moves would tell
    // another game.
    record_tick(*record, direction_down, false, true);
    EXPECT_FALSE(record->eligible);
    EXPECT_EQ(write_record_text(*record, text), 0u);

    start_record(*record, our_worlds);
    record_tick(*record, direction_up, false, true);
    spoil_record(*record);
    record_tick(*record, direction_down, false, true);
    // start_record made the spoiled record usable again, and the tick after spoil_record was not
    // kept.
    EXPECT_EQ(record->count, 1u);
    EXPECT_EQ(write_record_text(*record, text), 0u);
}

}  // namespace
