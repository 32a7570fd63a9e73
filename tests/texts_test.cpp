// The story, the ending and the title's information lines: the lines the
// screens rely on are where they expect them, and every text fits its place.
#include "assets/texts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Lines the screens quote or time against. A line missing or added in the
// middle of a table moves these, so they also guard the numbering.
static_assert(std::string_view(story_text[0]) == "Hello!");
static_assert(std::string_view(story_text[4]) == "Pellmora 2!");
static_assert(std::string_view(story_text[50]) == "and press that SPACE key");
static_assert(std::string_view(story_text[51]) == "or Fire button");
static_assert(std::string_view(story_text[68]) == "Hall Of Fame");
static_assert(std::string_view(story_text[69]) == "Ha!");
static_assert(std::string_view(story_text[84]) == "You shall not too");
static_assert(std::string_view(ending_text[0]) == "Thank you");
static_assert(std::string_view(ending_text[51]) == "Good bye!!!");
static_assert(std::string_view(ending_text[52]) == " ");

// The title screen places these by a fixed x, so their lengths are exact.
static_assert(std::string_view(version_line).size() == 23);
static_assert(std::string_view(author_line).size() == 22);
static_assert(std::string_view(web_address_line).size() == 22);

namespace {

// The position of the first character the font cannot show as intended, or
// npos. The copyright sign (169) is allowed only where a text asks for it.
std::size_t first_bad_character(std::string_view text, bool copyright_allowed)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool printable = c >= 32 && c <= 126;
        if (!printable && !(copyright_allowed && c == 169)) return i;
    }
    return std::string_view::npos;
}

struct LineTable {
    const char* name;
    std::span<const char* const> lines;
    std::size_t expected_count;
    std::size_t max_length;  // what fits the strip the line is centred in
};

std::string where(const LineTable& table, std::size_t index, std::string_view text)
{
    return std::string(table.name) + "[" + std::to_string(index) + "] \"" + std::string(text) + "\"";
}

}  // namespace

TEST(Texts, EveryLineIsPresentPrintableAndFitsItsStrip)
{
    const LineTable tables[] = {
        {"story_text", story_text, 85, 25},
        {"ending_text", ending_text, 53, 12},
    };
    for (const LineTable& table : tables) {
        EXPECT_EQ(table.lines.size(), table.expected_count) << table.name;
        for (std::size_t i = 0; i < table.lines.size(); ++i) {
            // Too few initialisers leave null entries at the end of the table.
            ASSERT_NE(table.lines[i], nullptr) << table.name << "[" << i << "] is missing";
            const std::string_view text = table.lines[i];
            EXPECT_FALSE(text.empty()) << where(table, i, text) << " is empty";
            EXPECT_LE(text.size(), table.max_length) << where(table, i, text) << " is too long";
            EXPECT_EQ(first_bad_character(text, false), std::string_view::npos)
                << where(table, i, text) << " has a character outside printable ASCII";
            // Lines are centred by their length: an outer space pushes the words
            // off centre. Only the ending's blank line is a space on purpose.
            if (text != " " && !text.empty()) {
                EXPECT_NE(text.front(), ' ') << where(table, i, text) << " starts with a space";
                EXPECT_NE(text.back(), ' ') << where(table, i, text) << " ends with a space";
            }
        }
    }
}

TEST(Texts, InformationLinesShowOnlyCharactersTheFontHas)
{
    struct Case {
        const char* name;
        std::string_view text;
        bool copyright_allowed;
    };
    const Case cases[] = {
        {"version_line", version_line, false},
        {"author_line", author_line, true},
        {"web_address_line", web_address_line, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_bad_character(c.text, c.copyright_allowed), std::string_view::npos)
            << c.name << " \"" << c.text << "\"";
}

TEST(Texts, BadCharactersAreFoundWhereverTheyStand)
{
    // The checker itself: a fault it missed would let broken text through.
    EXPECT_EQ(first_bad_character("plain text ~", false), std::string_view::npos);
    EXPECT_EQ(first_bad_character("tab\there", false), 3u);
    EXPECT_EQ(first_bad_character("\x7F", false), 0u);
    EXPECT_EQ(first_bad_character("end\xA9", false), 3u);
    EXPECT_EQ(first_bad_character("end\xA9", true), std::string_view::npos);
    EXPECT_EQ(first_bad_character("\xAA", true), 0u);
}
