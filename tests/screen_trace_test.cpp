// Traces of the front-end screens' moving parts, compared with
// tests/traces/*.txt: the title with a story line and its closing fade, the
// Hall of Fame interlude and the story over it, game over with the name
// entry's cursor and the loaded game's wait, and the ending's fade-in,
// ripple and first line.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/trace.h"
#include "harness/worlds.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "world/world.h"

namespace {

const std::string corridor = world_string({"@@@@@", "@P.X@", "@@@@@"});

// The lines traced so far, runs of blits joined, under a heading.
void take_part(std::vector<std::string>& into, const std::string& heading)
{
    into.push_back("== " + heading);
    const std::vector<std::string> part = with_runs_joined(trace());
    into.insert(into.end(), part.begin(), part.end());
    stop_trace();
}

void press(uint32_t sym, uint16_t unicode = 0)
{
    push_key_down(sym, unicode);
    push_key_up(sym);
}

}  // namespace

using ScreenTraceTest = GameTest;

TEST_F(ScreenTraceTest, TitleWithAStoryLineAndTheClosingFade)
{
    std::vector<std::string> lines;
    game.music_on = 1;
    key_down_at(18 * 2, key_return);  // the first line at once
    key_down_at(18 * 5, key_space);
    start_trace();
    title_loop();
    take_part(lines, "title: drawn, Return shows line 0, space fades the mascot out");
    expect_trace_file("title", lines);
}

TEST_F(ScreenTraceTest, HallOfFameInterludeAndTheStoryOverIt)
{
    std::vector<std::string> lines;
    game.music_on = 0;
    key_down_at(18 * 2, key_h);  // line 68 at once
    at_ms(18 * 3, [] { start_trace(); });
    key_down_at(18 * 4, key_return);  // line 69, and the interlude
    key_down_at(1500, key_return);    // line 70 over the Hall of Fame
    quit_at(1600);
    title_loop();
    take_part(lines, "Return after line 68: line 69 is painted over by the interlude; Return again: line 70");
    expect_trace_file("hall_of_fame_interlude", lines);
}

TEST_F(ScreenTraceTest, GameOverWithTheNameEntryAndTheLoadedGamesWait)
{
    std::vector<std::string> lines;

    start_fixture_world(corridor);
    game.music_on = 1;
    game.world_number = 22;  // ranks first
    game.total_pushes = 100;
    game.total_moves = 400;
    press('a', 'A');
    press('b', 'B');
    press(key_backspace, 8);
    press('c', 'C');
    press(key_return, 13);
    press(key_space);  // leaves the summary
    start_trace();
    game_over();
    take_part(lines, "game over: label, tune, summary, name A B backspace C Return, table again, space");

    harness_reset(3);
    start_fixture_world(corridor);
    game.loaded_game = 1;
    key_down_at(200, key_space);
    start_trace();
    game_over();
    take_part(lines, "game over of a loaded game: the label stays over the world until space");
    expect_trace_file("game_over", lines);
}

TEST_F(ScreenTraceTest, EndingFadeInRippleAndFirstLine)
{
    std::vector<std::string> lines;
    game.music_on = 1;
    game.lives = 38;
    // The fade-in takes 13 waits of 18 ms; the first line comes in the 40th tick.
    key_down_at(13 * 18 + 41 * 18, key_space);
    start_trace();
    start_ending();
    take_part(lines, "ending: scene, fade-in with the ripple, 40 ticks to the first line, space");
    expect_trace_file("ending", lines);
}
