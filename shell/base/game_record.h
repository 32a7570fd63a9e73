// A game's record: every tick's outcome that changed the game, kept while it
// is played, and its text form, from which the world Hall of Fame plays the
// game again (world/record_replay.h) to learn its result.
//
// The text form, version 1, is plain ASCII:
//
//     pellmora2-record 1 worlds 0123456789abcdef
//     RRDLLUUR...
//
// The header line names the format, its version and the worlds the game was
// played on: the 64-bit FNV-1a hash of world strings 1 to 34, each followed by
// a NUL byte, as 16 lower-case hex digits. Then one letter an event, in the
// order they happened:
//
//     R L D U   a move right, left, down or up that moved something: a walk,
//               a push, or the step onto an exit (the replay tells which)
//     A         a retry ("again"): a life less and the world again, or game
//               over when no life is left to spare
//     Q         giving up (Escape or Q)
//     r l d u   giving up and moving in the same tick (Escape and then the
//               joystick): the move is made, and when it reaches an exit play
//               goes on with one life; otherwise the game is over
//
// Line breaks (LF or CR LF) may stand between letters; nothing else may. The
// canonical form, which is what write_record_text writes and what the server
// stores and hashes, puts 64 letters on each line and ends every line with
// LF. A game starts at world 1 with three lives and ends with game over or
// after the ending; the record holds nothing after that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// More events than any honest game makes: the stored solutions take 1643, a
// world's counter past 9999 takes 10000 in one world.
constexpr std::size_t record_capacity = 65536;
// The header line, LF included: "pellmora2-record 1 worlds " and 16 digits.
constexpr std::string_view record_format_name = "pellmora2-record";
constexpr int record_format_version = 1;
constexpr std::size_t record_header_size = 43;
constexpr std::size_t record_line_letters = 64;
// The longest canonical text: the header and every line full.
constexpr std::size_t record_text_capacity =
    record_header_size + record_capacity + (record_capacity + record_line_letters - 1) / record_line_letters;

// Event letters (see above).
constexpr char record_retry = 'A';
constexpr char record_give_up = 'Q';

struct GameRecord {
    uint32_t count = 0;     // events kept in `events`
    bool eligible = false;  // started at world 1, no load since, not outgrown
    uint64_t worlds = 0;    // world_set_hash of the worlds it was played on
    std::array<char, record_capacity> events{};
};

// The hash that names a set of worlds: `worlds[0]` is world 1's string.
uint64_t world_set_hash(std::span<const char* const> worlds);

// A game starts at world 1 (from the title, or a load that falls back to
// world 1): an empty, eligible record of the worlds hashed as above.
void start_record(GameRecord& record, uint64_t worlds);
// A loaded world (on the title or in play): the game can no longer enter the
// world table; nothing more is kept.
void spoil_record(GameRecord& record);
// The one call a tick of play makes, after its move: `direction` is the
// tick's final direction code (after the joystick), `gave_up` whether the
// key chain took Escape or Q in this tick, and `moved` whether the move
// moved the player (a walk, a push, the step onto an exit). Ticks that
// changed nothing keep nothing; a record that would outgrow its buffer is no
// longer eligible. Never allocates.
void record_tick(GameRecord& record, uint16_t direction, bool gave_up, bool moved);

// The canonical text of an eligible record into `out`. Returns its length,
// or 0 when the record is not eligible or `out` is too small
// (record_text_capacity always suffices).
std::size_t write_record_text(const GameRecord& record, std::span<char> out);

// Why a text is not a record.
enum class RecordTextError : uint8_t {
    none,
    bad_header,      // not this format, or not its version
    unknown_letter,  // a character that is no event letter nor a line break
    too_long,        // more events than record_capacity
};

struct RecordTextRead {
    RecordTextError error = RecordTextError::none;
    std::size_t offset = 0;  // where in the text the error lies
};

// Reads a text form into `record` (eligible when read whole). Never allocates.
RecordTextRead read_record_text(std::string_view text, GameRecord& record);

// A short English text for each error, for logs and answers.
std::string_view record_text_error_text(RecordTextError error);
