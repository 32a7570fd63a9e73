// Playing a game again from its record: worlds, exits, retries, lives and the
// counters, as the play loop, the exit, the retry and game over decide them.
#include "world/record_replay.h"

#include <array>

#include "shell/base/keys.h"
#include "world/rules.h"

namespace {

// Steps a recorded game through the move rule without drawing or waiting, and reports either its
// totals or the first event that does not fit. replay_record checks the record, then turns its
// letters into calls of move and retry, which change one shared Play. Both go through start_world
// when a world is left and the game goes on, and only there do the world's counters enter the
// totals. The game must be over after the last event, neither sooner nor later.
constexpr uint16_t counter_limit = 9999;
// The grid is a fixed array, so cells of a world past this number are cut off.
constexpr std::size_t max_cells = 320;

struct Play {
    std::span<const char* const> worlds;
    uint16_t world = 1;
    uint16_t lives = 3;
    bool over = false;
    uint32_t total_moves = 0;
    uint32_t total_pushes = 0;
    uint16_t world_moves = 0;
    uint16_t world_pushes = 0;
    uint16_t width = 0;
    uint16_t cells = 0;
    uint16_t player = 0;
    std::array<char, max_cells> grid{};
};

// Books the last world's counters and starts world `n`, as the game's start
// of a world does; past the last world only the booking is done.
void start_world(Play& play, uint16_t n)
{
    // Booking comes before the reset; for world 1 it adds zeros. A game that ends without another
    // call here leaves its last world's counters out of the totals.
    play.total_moves += play.world_moves;
    play.total_pushes += play.world_pushes;
    play.world_moves = 0;
    play.world_pushes = 0;
    play.world = n;
    if (n > play.worlds.size()) return;
    const char* world = play.worlds[n - 1u];
    // Width and height are stored as characters 32 above their value: '4' (52) gives 20 and '0'
    // (48) gives 16, so 320 cells, which just fit.
    play.width = static_cast<uint16_t>(world[0] - 32);
    const int height = world[1] - 32;
    const int cells = play.width * height;
    play.cells = static_cast<uint16_t>(cells < 0 ? 0 : cells > int(max_cells) ? int(max_cells) : cells);
    for (uint16_t i = 0; i < play.cells; ++i) {
        const char cell = world[2 + i];
        if (cell == 'P') play.player = i;
        // The start cell becomes floor, so the player can later walk or push a box across it.
        play.grid[i] = cell == 'P' ? '.' : cell;
    }
}

uint16_t direction_of(char letter)
{
    switch (letter) {
    case 'R':
    case 'r': return direction_right;
    case 'L':
    case 'l': return direction_left;
    case 'D':
    case 'd': return direction_down;
    case 'U':
    case 'u': return direction_up;
    default: return direction_none;
    }
}

// One move; false when it moved nothing.
bool move(Play& play, uint16_t direction)
{
    const std::span<char> grid(play.grid.data(), play.cells);
    const MoveOutcome outcome = apply_move(grid, play.width, play.player, direction);
    if (outcome.kind == MoveKind::blocked) return false;
    play.player = outcome.player;
    // Counted before the exit is handled, so that the step onto the exit is booked with the world
    // it leaves.
    if (play.world_moves < counter_limit) ++play.world_moves;
    if (outcome.box != 0 && play.world_pushes < counter_limit) ++play.world_pushes;
    if (outcome.kind == MoveKind::exit) {
        // A giving-up letter has set lives to 0 before the move; reaching the exit lifts them to
        // 1, and the game goes on.
        ++play.lives;
        start_world(play, static_cast<uint16_t>(play.world + 1));
        // The ending leads into game over.
        if (play.world > play.worlds.size()) play.over = true;
    }
    return true;
}

void retry(Play& play)
{
    // The last life ends the game without start_world, so this world's counters stay unbooked.
    if (play.lives <= 1) {
        play.lives = 0;
        play.over = true;
        return;
    }
    --play.lives;
    start_world(play, play.world);
}

}  // namespace

ReplaySummary replay_record(const GameRecord& record, std::span<const char* const> worlds)
{
    ReplaySummary summary;
    if (!record.eligible) {
        summary.error = ReplayError::not_eligible;
        return summary;
    }
    if (record.worlds != world_set_hash(worlds)) {
        summary.error = ReplayError::other_worlds;
        return summary;
    }
    Play play;
    play.worlds = worlds;
    start_world(play, 1);

    const uint32_t count = record.count < record.events.size() ? record.count : uint32_t(record.events.size());
    for (uint32_t i = 0; i < count; ++i) {
        summary.event = i;
        // Tested before each event, so the event that ends the game is accepted only as the last
        // one.
        if (play.over) {
            summary.error = ReplayError::event_after_end;
            return summary;
        }
        const char letter = record.events[i];
        if (letter == record_retry) {
            retry(play);
        } else if (letter == record_give_up) {
            play.lives = 0;
            play.over = true;
        } else if (direction_of(letter) == direction_none) {
            summary.error = ReplayError::unknown_letter;
            return summary;
        } else {
            // Lower-case letters follow the upper-case ones in ASCII: 'r' moves right like 'R' but
            // also gives up.
            const bool give_up = letter >= 'a';
            if (give_up) play.lives = 0;
            if (!move(play, direction_of(letter))) {
                summary.error = ReplayError::move_moves_nothing;
                return summary;
            }
            // Giving up with a move that reached no exit: game over.
            if (play.lives == 0) play.over = true;
        }
    }
    // From here the index no longer names an event: it equals the number of events played.
    summary.event = count;
    if (!play.over) {
        summary.error = ReplayError::ends_before_end;
        return summary;
    }
    summary.world = play.world;
    summary.pushes = play.total_pushes;
    summary.moves = play.total_moves;
    summary.lives = play.lives;
    return summary;
}

std::string_view replay_error_text(ReplayError error)
{
    switch (error) {
    case ReplayError::none: return "a whole game";
    case ReplayError::not_eligible: return "the record is not whole";
    case ReplayError::other_worlds: return "the record was played on other worlds";
    case ReplayError::unknown_letter: return "an unknown event letter";
    case ReplayError::move_moves_nothing: return "a move that moves nothing";
    case ReplayError::event_after_end: return "the record goes on after the game ended";
    case ReplayError::ends_before_end: return "the record ends before the game does";
    }
    return "unknown error";
}
