// The music composer: what it makes of a small song (sample headers, tempo,
// the order with its loop jump) and the messages for damaged song sources.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/module_build.h"

namespace {

// Reads a 16-bit number stored high byte first, as the module format keeps its lengths and loop
// points: bytes 0x01, 0xAC give 428. There is no range check, so the caller makes sure that at + 1
// is still inside the bytes.
uint16_t word_at(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The four bytes of a cell: pattern, row, channel.
std::vector<uint8_t> cell_at(const std::vector<uint8_t>& module, int pattern, int row, int channel)
{
    // The patterns follow a header of 1084 bytes. A row is 4 channels of 4 bytes, so 16, and a
    // pattern is 64 rows, so 1024. Pattern 1, row 63, channel 0 starts at 1084 + 1024 + 1008 =
    // 3116.
    const auto at = module.begin() + 1084 + 1024 * pattern + 16 * row + 4 * channel;
    // A pair of iterators in braces picks the range constructor here, because iterators do not
    // convert to bytes.
    return {at, at + 4};
}

// Composes a song that has to be refused and returns the message for it. A song that is accepted
// fails the test at once and prints its text. The name passed in is what the expected messages
// start with.
std::string compose_error(const std::string& text)
{
    std::vector<uint8_t> module;
    std::string error;
    EXPECT_FALSE(compose_song(text, "bad.song", module, error)) << text;
    return error;
}

}  // namespace

TEST(MusicComposer, ASmallSongBecomesAModuleThatLoopsBackByItself)
{
    // Patterns are numbered as they appear, opening 0 and body 1, and order positions count from
    // 0, so loop 1 goes back to the first body. Instrument 02 is left out on purpose of the checks
    // below, and the body's first cell has an effect of its own, which limits where the jump can
    // be written.
    const std::string song =
        "# a comment line\n"
        "title   Small Song   # a comment after a blank\n"
        "tempo   140\n"
        "instrument 01 tone square attack=0 sustain=80 volume=40 finetune=-1\n"
        "instrument 03 tap  hat length=20\n"
        "pattern opening\n"
        "00 | C-2 01 ... | --- .. ... | --- .. ... | C-3 03 ...\n"
        "pattern body\n"
        "00 | F#3 01 C20 | --- .. ... | --- .. ... | C-3 03 ...\n"
        "63 | B-1 .. ... | --- .. ... | --- .. ... | --- .. ...\n"
        "order opening body body\n"
        "loop 1\n";
    std::vector<uint8_t> module;
    std::string error;
    // Has to stop the test on failure, since all that follows indexes into the module without
    // checking its size.
    ASSERT_TRUE(compose_song(song, "small.song", module, error)) << error;

    EXPECT_EQ(std::string(module.begin(), module.begin() + 10), "Small Song");
    // A looped wave: one cycle of 32 samples to settle in, then a one-cycle loop.
    EXPECT_EQ(std::string(module.begin() + 20, module.begin() + 24), "tone");
    // The first sample header starts at byte 20 and has its length at 22 bytes into it. Lengths
    // count words of two bytes: 32 words are 64 samples, the settling cycle and the looped one.
    // The loop starts at word 16 and is 16 long, so it ends exactly with the sample.
    EXPECT_EQ(word_at(module, 42), 32);
    // The finetune is a signed number in four bits, so -1 is stored as 15.
    EXPECT_EQ(module[44], 0x0F);  // finetune -1
    EXPECT_EQ(module[45], 40);
    EXPECT_EQ(word_at(module, 46), 16);
    EXPECT_EQ(word_at(module, 48), 16);
    // A drum plays once; an unused instrument is empty.
    EXPECT_EQ(word_at(module, 20 + 30 * 2 + 28), 1);
    // Headers are 30 bytes each and counted from 0, so index 2 is instrument 03 and index 1 the
    // undefined 02.
    EXPECT_GT(word_at(module, 20 + 30 * 2 + 22), 0);
    EXPECT_EQ(word_at(module, 20 + 30 * 1 + 22), 0);

    // Order: opening, body, body, then the loop jump as a pattern of its own.
    EXPECT_EQ(module[950], 4);
    EXPECT_EQ(module[951], 127);
    // The first three entries are the order as written; the last is the added pattern, which takes
    // the next free number, 2.
    EXPECT_EQ(std::vector<uint8_t>(module.begin() + 952, module.begin() + 956), (std::vector<uint8_t>{0, 1, 1, 2}));
    EXPECT_EQ(std::string(module.begin() + 1080, module.begin() + 1084), "M.K.");

    // Notes as periods, instruments split over the nibbles, the tempo set on
    // the first row in the first cell without an effect.
    EXPECT_EQ(cell_at(module, 0, 0, 0), (std::vector<uint8_t>{0x01, 0xAC, 0x1F, 140}));
    // C-3 is an octave above C-2, so its period is half as long: 214 (0xD6) against 428 (0x1AC).
    // Instrument 3 fits in the low nibble, which sits in the upper half of the third byte, with
    // the effect in the lower half.
    EXPECT_EQ(cell_at(module, 0, 0, 3), (std::vector<uint8_t>{0x00, 0xD6, 0x30, 0x00}));
    // A cell that names no instrument stores 0 for it, so only the period 0x1C5 is left.
    EXPECT_EQ(cell_at(module, 1, 63, 0), (std::vector<uint8_t>{0x01, 0xC5, 0x00, 0x00}));
    // The jump row repeats the body's first row, breaks to row 1 and jumps
    // to order position 1, the break in the earlier channel.
    EXPECT_EQ(cell_at(module, 2, 0, 0), cell_at(module, 1, 0, 0));
    // The first channel already holds C20, so the two effects go into the next free cells. The
    // break is to row 1 and not row 0 because this row has just played the body's row 0, which
    // would otherwise sound twice.
    EXPECT_EQ(cell_at(module, 2, 0, 1), (std::vector<uint8_t>{0x00, 0x00, 0x0D, 0x01}));
    EXPECT_EQ(cell_at(module, 2, 0, 2), (std::vector<uint8_t>{0x00, 0x00, 0x0B, 0x01}));
    EXPECT_EQ(cell_at(module, 2, 0, 3), cell_at(module, 1, 0, 3));
    // Playing leaves this pattern after its first row, so the rows below stay empty.
    EXPECT_EQ(cell_at(module, 2, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(MusicComposer, DamagedSongsAreRejectedNamingFileLineAndFault)
{
    const std::string head = "title T\ninstrument 01 lead sine\npattern a\n";
    const std::string row = "00 | C-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"tempo 300\n" + head + row + "order a\n", "bad.song:1: tempo must be 32 to 255"},
        {"tempi 120\n" + head + row + "order a\n", "bad.song:1: unknown line starting with 'tempi'"},
        {"title T\ninstrument 01 lead pulse widht=20\n", "bad.song:2: a pulse instrument has no setting 'widht'"},
        {"title T\ninstrument 01 lead sine volume=80\n", "bad.song:2: volume must be a whole number from 0 to 64"},
        {"title T\ninstrument 01 lead flute\n",
         "bad.song:2: unknown wave 'flute' (sine, triangle, saw, square, pulse, organ, kick, snare or hat)"},
        {"title T\ninstrument 01 lead sine sustain=0\n", "bad.song:2: sustain=0 needs a decay to fade out"},
        {head + "00 | H-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n",
         "bad.song:4: expected a note from C-1 to B-3 or ---, found 'H-2'"},
        {head + "00 | C-2 05 ... | --- .. ... | --- .. ... | --- .. ...\n",
         "bad.song:4: instrument 5 is used before it is defined"},
        {head + "04 | C-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n"
                "02 | C-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n",
         "bad.song:5: row 02 comes after a later or equal row"},
        {head + "00 | C-2 01 ... | --- .. ... | --- .. ...\n",
         "bad.song:4: a row is a row number and four cells, separated by |"},
        {head + "00 | C-2 01 | --- .. ... | --- .. ... | --- .. ...\n",
         "bad.song:4: a cell is a note, an instrument and an effect, such as 'C-2 01 ...', found 'C-2 01'"},
        {head + "00 | C-2 01 B00 | --- .. ... | --- .. ... | --- .. ...\n",
         "bad.song:4: position jumps (Bxx) are not written by hand: use the loop line"},
        {head + "00 | C-2 01 CG0 | --- .. ... | --- .. ... | --- .. ...\n",
         "bad.song:4: expected an effect of three hex digits such as C20, or ..., found 'CG0'"},
        {"title T\n" + row, "bad.song:2: a row outside a pattern (start one with 'pattern <name>')"},
        {head + row + "pattern spare\norder a\n", "bad.song:5: pattern 'spare' is not in the order"},
        {head + row + "order a nope\n", "bad.song:5: the order names an unknown pattern or section 'nope'"},
        {head + row + "order a a\nloop 2\n", "bad.song:6: loop position 2 is past the end of the order"},
        {"instrument 01 lead sine\npattern a\n" + row + "order a\n", "bad.song:1: the song has no title line"},
        {head + row, "bad.song:1: the song has no order line"},
        {"title T\ninstrument 01 lead sine part=melody\n",
         "bad.song:2: part must be lead, bass, kick, snare, hat or none, found 'melody'"},
        {"title T\ninstrument 01 one sine part=lead\ninstrument 02 two saw part=lead\n" + std::string("pattern a\n") +
             row + "order a\n",
         "bad.song:3: a song has one lead sound: instruments with part=lead differ only in volume"},
        {"title T\ninstrument 01 one saw part=lead\ninstrument 02 two saw volume=30 part=lead\n"
         "instrument 03 three saw attack=9 part=lead\n" +
             std::string("pattern a\n") + row + "order a\n",
         "bad.song:4: a song has one lead sound: instruments with part=lead differ only in volume"},
        {head + row + "section A chorus a\n",
         "bad.song:5: a section is a theme, variation, contrast or link, found 'chorus'"},
        {head + row + "section a theme a\norder a\n", "bad.song:5: section 'a' has the name of a pattern"},
        {head + row + "section A theme a b\norder A\n", "bad.song:5: section 'A' names an unknown pattern 'b'"},
        {head + row + "section A theme a\nsection B link a\norder A\n", "bad.song:6: section 'B' is not in the order"},
        {head + row + "section A theme a\norder A\nloop B\n",
         "bad.song:7: the loop names 'B', which the order does not play"},
        {head + "00 | C-2 01 C20 | --- .. A01 | --- .. 401 | --- .. ...\n" + "order a\n",
         "bad.song:3: row 00 of pattern 'a', where the tune loops back to, needs two cells without an effect for "
         "the loop jump"},
    };
    for (const Case& c : cases) EXPECT_EQ(compose_error(c.text), c.error);
}
