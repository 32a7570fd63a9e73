// The PNG helper of the golden pictures and the tools: what it writes reads
// back as the same colours, and a missing or damaged file is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/palette.h"
#include "harness/harness.h"
#include "tools/png/png_file.h"

using PngFileTest = GameTest;  // a fresh working directory per test

TEST_F(PngFileTest, WrittenPicturesReadBackAsTheSameColours)
{
    // 3 x 2 pixels, every channel different, index 33 taken modulo 32.
    const std::vector<uint8_t> indices{0, 1, 31, 17, 33, 6};
    std::vector<uint32_t> colours;
    for (const uint8_t index : indices) colours.push_back(palette[index & 31]);
    std::vector<uint32_t> see_through = colours;
    for (uint32_t& p : see_through) p |= 0x7F000000u;

    ASSERT_TRUE(write_indexed_png("indexed.png", indices, 3, 2, palette));
    ASSERT_TRUE(write_png("rgb.png", colours, 3, 2));
    ASSERT_TRUE(write_png("rgba.png", see_through, 3, 2, true));
    for (const char* name : {"indexed.png", "rgb.png"}) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(read_png(name, pixels, width, height)) << name;
        EXPECT_EQ(width, 3) << name;
        EXPECT_EQ(height, 2) << name;
        EXPECT_EQ(pixels, colours) << name;
    }
    // The alpha byte is kept in the file, so a half see-through pixel reads
    // back blended with black rather than as its colour.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(read_png("rgba.png", pixels, width, height));
    EXPECT_NE(pixels, colours);
}

TEST_F(PngFileTest, MissingOrDamagedFilesAreRefused)
{
    const std::vector<uint8_t> indices(16 * 16, 5);
    ASSERT_TRUE(write_indexed_png("whole.png", indices, 16, 16, palette));
    const std::vector<uint8_t> whole = read_file("whole.png");
    ASSERT_GT(whole.size(), 40u);
    write_file("truncated.png", std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
    write_file("text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    write_file("empty.png", {});
    for (const char* name : {"missing.png", "truncated.png", "text.png", "empty.png"}) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_FALSE(read_png(name, pixels, width, height)) << name;
    }
    std::string error;
    EXPECT_FALSE(write_png("no/such/folder/picture.png", std::vector<uint32_t>(4), 2, 2, false, &error));
    EXPECT_NE(error.find("no/such/folder/picture.png"), std::string::npos) << error;
}
