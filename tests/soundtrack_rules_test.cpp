// Which tune plays when: the title, each world's slot, retries that keep the
// tune, exits and loads that restart it, the music key, and the ending.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/test_platform.h"
#include "harness/worlds.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/flow.h"
#include "world/world.h"

namespace {

std::vector<std::string> music_calls;

// Records every tune started and every fade-out asked for; play_music fades
// out the old tune itself, so a start shows as "play N" then "fade".
void record_music()
{
    music_calls.clear();
    test_seam.on_play_music = [](int slot) { music_calls.push_back("play " + std::to_string(slot)); };
    test_seam.on_fade_out_music = [] { music_calls.push_back("fade"); };
}

using Calls = std::vector<std::string>;

}  // namespace

using MusicRulesTest = GameTest;

TEST_F(MusicRulesTest, EachWorldStartsItsOwnSlotFromTheBeginning)
{
    record_music();
    for (const auto& [world, slot] :
         std::vector<std::pair<uint16_t, int>>{{1, 2}, {13, 14}, {14, 1}, {15, 2}, {28, 1}, {34, 7}}) {
        music_calls.clear();
        game.keep_music = 0;
        start_world(world);
        EXPECT_EQ(music_calls, (Calls{"fade", "play " + std::to_string(slot), "fade"})) << "world " << world;
        EXPECT_EQ(game.keep_music, 1);
    }
}

TEST_F(MusicRulesTest, ARetryKeepsTheTuneAndAnExitStartsTheNextOne)
{
    const std::string world = world_string({"@@@@@", "@P.X@", "@@@@@"});
    game.world_table[1] = world.c_str();
    game.world_table[2] = world.c_str();
    game.world_number = 1;
    game.lives = 3;
    start_world(1);
    record_music();
    retry_world();
    EXPECT_EQ(music_calls, Calls{});
    move_player(direction_right);
    move_player(direction_right);
    exit_world();
    EXPECT_EQ(music_calls, (Calls{"fade", "play 3", "fade"}));
}

TEST_F(MusicRulesTest, WithTheMusicOffNothingPlaysUntilTheKeyStartsTheWorldsTune)
{
    game.music_on = 0;
    game.lives = 3;
    game.world_number = 14;
    record_music();
    start_world(14);
    EXPECT_EQ(music_calls, Calls{});
    push_key_down(key_m);
    play_tick();
    EXPECT_EQ(music_calls, (Calls{"play 1", "fade"}));
    music_calls.clear();
    push_key_down(key_m);
    play_tick();
    EXPECT_EQ(music_calls, (Calls{"fade"}));
    EXPECT_EQ(game.music_on, 0);
}

TEST_F(MusicRulesTest, LoadingTheWorldBeingPlayedRestartsItsTune)
{
    std::vector<uint8_t> file(246, 0);
    file[4] = 5;
    write_file("Pellmora2.sav", file);
    game.lives = 3;
    game.world_number = 5;
    start_world(5);
    record_music();
    push_key_down(key_l);
    play_tick();
    EXPECT_EQ(music_calls, (Calls{"fade", "play 6", "fade"}));
}

TEST_F(MusicRulesTest, TheTitleAndTheEndingHaveTheirOwnTunes)
{
    record_music();
    key_down_at(100, key_m);
    key_down_at(200, key_m);
    key_down_at(300, key_space);
    title_loop();
    EXPECT_EQ(music_calls, (Calls{"play 0", "fade", "fade", "play 0", "fade"}));

    music_calls.clear();
    game.keep_music = 0;  // an exit clears it before the ending
    push_key_down(key_space);
    start_ending();
    EXPECT_EQ(music_calls, (Calls{"fade", "play 15", "fade"}));
}
