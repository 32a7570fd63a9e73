// Traces of the world's animations, compared with tests/traces/*.txt: walks,
// pushes onto floor and into holes and slides in all four directions and for
// every box kind, the world start's fade-in, the exit sequence, the retry and
// the idle poses. Each trace holds every frame drawn, rectangle pushed and
// wait, in order; tests/README.md says how to update them.
#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/trace.h"
#include "harness/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

namespace {

struct Direction {
    uint16_t code;
    const char* name;
    int dr, dc;
};

constexpr Direction directions[] = {
    {direction_right, "right", 0, 1},
    {direction_left, "left", 0, -1},
    {direction_down, "down", 1, 0},
    {direction_up, "up", -1, 0},
};

constexpr char box_kinds[] = {'B', 'F', 'I', 'Y'};

// A square room of floor with the player in the middle and `cells` laid out
// from it in the direction, the first one next to the player.
std::string room(int size, const Direction& d, const std::string& cells)
{
    std::vector<std::string> rows(size, "@" + std::string(size - 2, '.') + "@");
    rows.front() = rows.back() = std::string(size, '@');
    const int middle = size / 2;
    rows[middle][middle] = 'P';
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        rows[middle + (i + 1) * d.dr][middle + (i + 1) * d.dc] = cells[i];
    return world_string(rows);
}

// Starts `world` and runs `prepare` untraced, then traces what `act` does
// under a heading.
void trace_part(
    std::vector<std::string>& into, const std::string& heading, const std::string& world,
    const std::function<void()>& act, const std::function<void()>& prepare = [] {})
{
    harness_reset(3);
    start_fixture_world(world);
    prepare();
    start_trace();
    trace_note("== " + heading);
    act();
    const std::vector<std::string> part = with_runs_joined(trace());
    into.insert(into.end(), part.begin(), part.end());
    stop_trace();
}

// The lines after the last one equal to `marker`.
std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& marker)
{
    std::size_t i = lines.size();
    while (i > 0 && lines[i - 1] != marker) --i;
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
}

const std::string corridor = world_string({"@@@@@", "@P.X@", "@@@@@"});

}  // namespace

using AnimationTraceTest = GameTest;

TEST_F(AnimationTraceTest, Walks)
{
    std::vector<std::string> lines;
    for (const Direction& d : directions)
        trace_part(lines, std::string("walk ") + d.name, room(7, d, ".."), [&] { move_player(d.code); });
    expect_trace_file("walk", lines);
}

TEST_F(AnimationTraceTest, PushesOntoFloorAndIntoHoles)
{
    // A sliding box pushed against the room's wall stops at once: only the push shows.
    std::vector<std::string> onto_floor, into_hole;
    for (const Direction& d : directions) {
        for (const char box : box_kinds) {
            const std::string what = std::string(d.name) + ", box " + box;
            trace_part(onto_floor, "push " + what + " onto floor", room(7, d, std::string{box, '.'}),
                       [&] { move_player(d.code); });
            trace_part(into_hole, "push " + what + " into a hole", room(7, d, std::string{box, 'H'}),
                       [&] { move_player(d.code); });
        }
    }
    expect_trace_file("push_onto_floor", onto_floor);
    expect_trace_file("push_into_hole", into_hole);
}

TEST_F(AnimationTraceTest, SlidesOverFloorIntoAHole)
{
    // The sliding box runs one cell on and drops into the hole after it. The
    // push before the run is in push_onto_floor.txt: only the run is kept,
    // from after the push counter's field.
    std::vector<std::string> lines;
    for (const Direction& d : directions) {
        for (const char box : {'I', 'Y'}) {
            std::vector<std::string> whole;
            const std::string heading = std::string("slide ") + d.name + ", box " + box;
            trace_part(whole, heading, room(11, d, std::string{box, '.', '.', 'H'}), [&] { move_player(d.code); });
            lines.push_back("== " + heading);
            const std::vector<std::string> run = after(whole, "push 181,248 32x8");
            lines.insert(lines.end(), run.begin(), run.end());
        }
    }
    expect_trace_file("slide", lines);
}

TEST_F(AnimationTraceTest, WorldStartExitAndRetry)
{
    std::vector<std::string> lines;

    harness_reset(3);
    game.world_table[1] = corridor.c_str();
    game.lives = 3;
    game.music_on = 0;
    start_trace();
    trace_note("== world start: the cells, the bottom line, the fade-in");
    start_world(1);
    lines = with_runs_joined(trace());
    stop_trace();

    trace_part(
        lines, "exit: cheer, exclamation, vanish, the next world", corridor, [] { exit_world(); },
        [] {
            game.world_table[2] = corridor.c_str();
            move_player(direction_right);
            move_player(direction_right);
        });
    trace_part(lines, "retry with 3 lives: cry, sinking, the world again", corridor, [] { retry_world(); });
    expect_trace_file("world_start_exit_retry", lines);
}

TEST_F(AnimationTraceTest, IdlePoses)
{
    // Only the ticks that draw are shown, each under its tick number.
    std::vector<std::string> lines;
    trace_part(lines, "standing still after the world start, then a walk and standing still again", corridor, [] {
        const auto idle_ticks = [](int count) {
            for (int tick = 1; tick <= count; ++tick) {
                const std::size_t before = trace().size();
                game.sprite_x = game.player_x;  // the play loop does this at every tick
                game.sprite_y = game.player_y;
                idle_step();
                if (trace().size() > before) trace_note_at(before, "-- still tick " + std::to_string(tick));
            }
        };
        idle_ticks(400);
        trace_note("-- a walk");
        move_player(direction_right);
        end_move();
        idle_ticks(130);
        trace_note("-- a direction held against a wall for two ticks: the second settles the sprite");
        move_player(direction_up);
        end_move();
        move_player(direction_up);
        end_move();
    });
    expect_trace_file("idle", lines);
}
