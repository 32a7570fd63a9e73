// The tunes through the real mixer (dummy audio driver, the mixed output
// captured): every module sounds, a tune loops back sample-exact, a damaged
// module is reported and leaves the game silent, and the music key.
#include <SDL.h>
#include <SDL_mixer.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assets/music_modules.h"
#include "harness/harness.h"
#include "music/music.h"
#include "platform/desktop/desktop.h"
#include "shell/base/game_state.h"
#include "tools/music/module_build.h"
#include "tools/music/sound_compare.h"

namespace {

constexpr std::size_t rate = 22050;

// What the mixer played, filled on the audio thread under the audio lock.
std::vector<uint8_t> heard;
std::size_t heard_wanted = 0;

void hear(void*, Uint8* stream, int length)
{
    if (heard.size() < heard_wanted) heard.insert(heard.end(), stream, stream + length);
}

// Waits for a condition the audio thread brings about; gives up after 20 s.
bool wait_for(const std::function<bool()>& condition)
{
    const Uint32 start = SDL_GetTicks();
    while (!condition()) {
        if (SDL_GetTicks() - start > 20000) return false;
        SDL_Delay(2);
    }
    return true;
}

// Runs `start` and captures the next `frames` samples mixed after it. Both
// happen under the audio lock, so a tune started there is heard from its
// very first buffer (`start` must not wait for a fade).
std::vector<uint8_t> listen(const std::function<void()>& start, std::size_t frames)
{
    SDL_LockAudio();
    heard.clear();
    heard_wanted = frames;
    start();
    Mix_SetPostMix(hear, nullptr);
    SDL_UnlockAudio();
    const bool complete = wait_for([frames] {
        SDL_LockAudio();
        const bool enough = heard.size() >= frames;
        SDL_UnlockAudio();
        return enough;
    });
    SDL_LockAudio();
    Mix_SetPostMix(nullptr, nullptr);
    std::vector<uint8_t> samples = heard;
    SDL_UnlockAudio();
    EXPECT_TRUE(complete) << "the mixer played too little";
    samples.resize(frames, 128);
    return samples;
}

void stop_music()
{
    Mix_HaltMusic();
    if (game.current_music != nullptr) Mix_FreeMusic(game.current_music);
    game.current_music = nullptr;
}

// Plays `module` from silence and captures its first `frames` samples.
std::vector<uint8_t> play_and_listen(std::span<const uint8_t> module, std::size_t frames)
{
    stop_music();
    return listen([module] { play_module(module); }, frames);
}

// Loudness around the mean, so that a stuck level counts as silence.
double loudness(const std::vector<uint8_t>& samples)
{
    double mean = 0;
    for (const uint8_t s : samples) mean += s;
    mean /= static_cast<double>(samples.size());
    double sum = 0;
    for (const uint8_t s : samples) sum += (s - mean) * (s - mean);
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

class MusicTest : public GameTest {
protected:
    void TearDown() override { stop_music(); }
};

}  // namespace

TEST_F(MusicTest, EveryModuleLoadsFromMemoryAndPlaysAudibleChangingSound)
{
    for (std::size_t slot = 0; slot < music_modules.size(); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::vector<uint8_t> sound = play_and_listen(music_modules[slot], rate / 2);
        ASSERT_NE(game.current_music, nullptr);
        EXPECT_GT(loudness(sound), 4.0);
        // Music moves on: no stretch later on is the opening stretch again at
        // some shift, as it would be for a held tone or a stuck buffer.
        constexpr std::size_t window = 2048;
        double closest = 1e9;
        for (std::size_t shift = 0; shift < 3900; ++shift) {
            closest = std::min(closest, mismatch(sound, 1024, sound, 5000 + shift, window));
        }
        EXPECT_GT(closest, 0.2);
    }
}

TEST_F(MusicTest, ATuneLoopsBackSampleExactWithoutAGap)
{
    // One tick a row at tempo 125 is 441 frames. The opening (16 rows) is
    // heard once, then the body (16 rows) over and over.
    const std::string song =
        "title loop\nspeed 1\n"
        "instrument 01 tone square attack=0 sustain=80\n"
        "instrument 02 soft sine attack=0 sustain=90\n"
        "pattern opening\n"
        "00 | C-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n"
        "08 | G-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n"
        "15 | --- .. ... | --- .. ... | --- .. ... | --- .. D00\n"
        "pattern body\n"
        "00 | E-2 02 ... | C-1 01 ... | --- .. ... | --- .. ...\n"
        "04 | A-2 02 ... | --- .. ... | --- .. ... | --- .. ...\n"
        "10 | D-3 02 ... | G-1 01 ... | --- .. ... | --- .. ...\n"
        "15 | --- .. ... | --- .. ... | --- .. ... | --- .. D00\n"
        "order opening body\nloop 1\n";
    std::vector<uint8_t> module;
    std::string error;
    ASSERT_TRUE(compose_song(song, "loop.song", module, error)) << error;

    constexpr std::size_t row = 441;
    const std::vector<uint8_t> sound = play_and_listen(module, 58 * row);
    // The body starts at row 16 and again at row 32, then at row 48: a
    // module that ended instead would start over with the opening, late.
    const std::size_t settle = 2 * row;
    EXPECT_LT(mismatch(sound, 16 * row + settle, sound, 32 * row + settle, 14 * row), 0.08);
    EXPECT_LT(mismatch(sound, 16 * row + settle, sound, 48 * row + settle, 8 * row), 0.08);
    EXPECT_GT(mismatch(sound, settle, sound, 32 * row + settle, 14 * row), 0.5);
}

TEST_F(MusicTest, ADamagedModuleIsReportedAndTheGameGoesOnSilent)
{
    const std::vector<uint8_t> good(music_modules[0].begin(), music_modules[0].end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"no module at all", std::vector<uint8_t>(3000, 'x')},
        {"cut short in its patterns", std::vector<uint8_t>(good.begin(), good.begin() + 1500)},
        {"no bytes", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play_music(0);
        ASSERT_NE(game.current_music, nullptr);
        testing::internal::CaptureStdout();
        play_module(c.bytes);
        std::fflush(stdout);
        const std::string said = testing::internal::GetCapturedStdout();
        const std::string start = "Mix_LoadMUS_RW(\"music\"): ";
        ASSERT_GT(said.size(), start.size() + 1);
        EXPECT_EQ(said.substr(0, start.size()), start);
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_EQ(game.current_music, nullptr);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    // The next tune plays as usual.
    play_music(1);
    EXPECT_NE(game.current_music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(MusicTest, TheMusicKeyStopsTheTuneKeepingItAndRestartsTheScreensTuneFromItsBeginning)
{
    game.music_on = 1;
    play_music(2);
    const _Mix_Music* loaded = game.current_music;
    ASSERT_NE(loaded, nullptr);

    music_key(2);
    EXPECT_EQ(game.music_on, 0);
    EXPECT_EQ(game.current_music, loaded);
    EXPECT_TRUE(wait_for([] { return Mix_PlayingMusic() == 0; }));

    const std::vector<uint8_t> after_key = listen([] { music_key(5); }, rate / 4);
    EXPECT_EQ(game.music_on, 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    const std::vector<uint8_t> from_start = play_and_listen(music_modules[5], rate / 4);
    EXPECT_LT(mismatch(from_start, 0, after_key, 0, rate / 4), 0.01);
}

TEST_F(MusicTest, TunesGiveBackAllTheirMemory)
{
    // Every change of tune opens a stream over the module's bytes and frees
    // the tune before; both go whole, so hours of play do not grow the heap.
    // (A halted tune is freed without waiting for a fade.)
    const auto change_tunes = [](int count) {
        for (int i = 0; i < count; ++i) {
            play_music(1 + i % 2);
            Mix_HaltMusic();
        }
    };
    change_tunes(100);  // the mixer's and the library's own first allocations
    // A leak grows the heap in every batch of changes alike; a buffer that
    // the libraries enlarge once, now or later, shows in one batch only.
    const auto heap_growth = [&] {
        const auto before = static_cast<long long>(mallinfo2().uordblks);
        change_tunes(1000);
        return static_cast<long long>(mallinfo2().uordblks) - before;
    };
    const long long first = heap_growth();
    const long long second = heap_growth();
    EXPECT_LT(std::min(first, second), 16384)
        << "the heap grew by " << first << " and " << second << " bytes over two batches of 1000 changes of tune";

    // Closing the mixer at shutdown takes the last tune with it.
    desktop_platform.close_audio();
    EXPECT_EQ(game.current_music, nullptr);
}
