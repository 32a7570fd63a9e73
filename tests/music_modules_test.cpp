// The composed soundtrack as data: eighteen well-formed "M.K." modules whose
// lengths add up from their headers, small enough to carry, each looping
// back by itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "assets/music_modules.h"
#include "tools/music/module_timing.h"

namespace {

// High byte first, as in every 16-bit field read here; at + 1 has to be inside the span.
uint16_t word_at(std::span<const uint8_t> bytes, std::size_t at)
{
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Checks the layout of a 31-instrument, 4-channel module; returns what is
// wrong with it, or an empty text.
std::string layout_fault(std::span<const uint8_t> module)
{
    // Comes first because the reads below go up to byte 1083: 20 of title, 31 sample headers of
    // 30, 2 for length and restart, 128 of order and 4 of signature make 1084.
    if (module.size() < 1084) return "shorter than its header";
    if (std::string(module.begin() + 1080, module.begin() + 1084) != "M.K.") return "no M.K. signature";
    const int length = module[950];
    if (length < 1 || length > 128) return "song length " + std::to_string(length);
    if (module[951] != 127) return "restart byte " + std::to_string(module[951]);
    int patterns = 0;
    // The number of patterns is not stored, so it is the highest number in the order table plus
    // one. All 128 entries count, even those past the song length.
    for (int i = 0; i < 128; ++i) patterns = std::max(patterns, module[952 + i] + 1);
    if (patterns > 64) return "more than 64 patterns";
    std::size_t sample_bytes = 0;
    for (int s = 0; s < 31; ++s) {
        const std::size_t at = 20 + 30 * s;
        const std::size_t words = word_at(module, at + 22);
        const std::size_t loop_start = word_at(module, at + 26);
        const std::size_t loop_length = word_at(module, at + 28);
        if (module[at + 24] > 15) return "finetune of sample " + std::to_string(s + 1);
        if (module[at + 25] > 64) return "volume of sample " + std::to_string(s + 1);
        if (loop_length == 0) return "zero loop length of sample " + std::to_string(s + 1);
        // A loop length of one word means no loop, so such samples, empty ones included, skip this
        // check. With 32 words, a loop from 16 of length 16 just fits; one from 17 does not.
        if (loop_length > 1 && loop_start + loop_length > words)
            return "loop past the end of sample " + std::to_string(s + 1);
        sample_bytes += 2 * words;
    }
    const std::size_t expected = 1084 + 1024 * static_cast<std::size_t>(patterns) + sample_bytes;
    // Compared for equality, so bytes left over at the end are a fault just as missing ones are.
    if (module.size() != expected) {
        return std::to_string(module.size()) + " bytes where the header makes " + std::to_string(expected);
    }
    return "";
}

}  // namespace

TEST(MusicModules, EveryModuleIsAWellFormedMKModuleOfTheLengthItsHeaderGives)
{
    for (std::size_t slot = 0; slot < music_modules.size(); ++slot) {
        EXPECT_EQ(layout_fault(music_modules[slot]), "") << "slot " << slot;
    }
}

TEST(MusicModules, EverySampleStartsFromSilenceAndRunsIntoItsLoopWithoutAStep)
{
    for (std::size_t slot = 0; slot < music_modules.size(); ++slot) {
        const auto module = music_modules[slot];
        int patterns = 0;
        for (int i = 0; i < 128; ++i) patterns = std::max(patterns, module[952 + i] + 1);
        // Sample data lies behind the last pattern, one sample after the other, so this offset has
        // to move on by every sample's length.
        std::size_t at = 1084 + 1024 * static_cast<std::size_t>(patterns);
        for (int s = 0; s < 31; ++s) {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", sample " + std::to_string(s + 1));
            const std::size_t length = 2u * word_at(module, 20 + 30 * s + 22);
            const std::size_t loop_start = 2u * word_at(module, 20 + 30 * s + 26);
            const std::size_t loop_length = 2u * word_at(module, 20 + 30 * s + 28);
            // Samples are signed bytes: 0xFF is -1, not 255. The offset is captured by reference,
            // so the index counts from the current sample's start.
            auto value = [&](std::size_t i) { return static_cast<int>(static_cast<int8_t>(module[at + i])); };
            if (length > 0) {
                EXPECT_LE(std::abs(value(0)), 2);
            }
            // Lengths are in bytes here, so 2 is the one word that stands for no loop.
            if (loop_length > 2) {
                int steepest = 0;
                for (std::size_t i = loop_start + 1; i < loop_start + loop_length; ++i) {
                    steepest = std::max(steepest, std::abs(value(i) - value(i - 1)));
                }
                // The step from the loop's last value back to its first may be at most one more
                // than the steepest step inside it: where the wave moves by up to 8, a seam of 9
                // passes and 10 clicks.
                EXPECT_LE(std::abs(value(loop_start) - value(loop_start + loop_length - 1)), steepest + 1);
            }
            at += length;
        }
    }
}

// The game carries every tune, and the browser build downloads them.
TEST(MusicModules, EachTuneStaysUnder256KilobytesAndAllUnderTwoMegabytes)
{
    std::size_t total = 0;
    for (std::size_t slot = 0; slot < music_modules.size(); ++slot) {
        EXPECT_LT(music_modules[slot].size(), 256u * 1024) << "slot " << slot;
        total += music_modules[slot].size();
    }
    EXPECT_LT(total, 2000000u);
}

// How long each tune plays before it repeats is for the soundtrack report
// (music_report) to hold against its role.
TEST(MusicModules, EachTuneLoopsBack)
{
    for (std::size_t slot = 0; slot < music_modules.size(); ++slot) {
        LoopTiming timing;
        std::string error;
        // Stops at the first failure, since the timing is only looked at after a successful call.
        ASSERT_TRUE(loop_timing(music_modules[slot], 22050, timing, error)) << "slot " << slot << ": " << error;
        EXPECT_TRUE(timing.loops) << "slot " << slot << " ends instead of looping back";
        // The jump has to come later than the place it returns to, or the repeated part would have
        // no length.
        EXPECT_GT(timing.loop_frame, timing.target_frame) << "slot " << slot;
    }
}
