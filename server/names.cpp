// The characters of a name: those the game's name entry types (a space, the
// ASCII from 'A' to '~', the Cyrillic letters and the font's 32 symbols of
// its Windows-1251 page), and the full stop of the default name "Mr.Enter".
#include "server/names.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The Unicode characters of the font's codes 160..191, as the name entry maps them.
constexpr std::array<char32_t, 32> font_symbols{
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404,
    0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5,
    0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

bool allowed(char32_t c)
{
    if (c == ' ' || c == '.' || (c >= 'A' && c <= '~')) return true;
    if (c >= 0x0410 && c < 0x0410 + 64) return true;
    return std::find(font_symbols.begin(), font_symbols.end(), c) != font_symbols.end();
}

// Decodes one well-formed UTF-8 character at `at`; false on a malformed one
// (overlong forms, surrogates and values past U+10FFFF included).
bool next_character(std::string_view text, std::size_t& at, char32_t& c)
{
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t first = byte(at);
    int extra = 0;
    if (first < 0x80) c = first, extra = 0;
    else if (first >= 0xC2 && first <= 0xDF) c = first & 0x1F, extra = 1;
    else if (first >= 0xE0 && first <= 0xEF) c = first & 0x0F, extra = 2;
    else if (first >= 0xF0 && first <= 0xF4) c = first & 0x07, extra = 3;
    else return false;
    if (text.size() - at <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t next = byte(at + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) return false;
        c = c << 6 | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

}  // namespace

NameError check_name(std::string_view name)
{
    if (name.empty()) return NameError::empty;
    int characters = 0;
    bool all_allowed = true;
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = 0;
        if (!next_character(name, at, c)) return NameError::not_utf8;
        if (!allowed(c)) all_allowed = false;
        ++characters;
    }
    if (characters > name_max_characters) return NameError::too_long;
    return all_allowed ? NameError::none : NameError::not_allowed;
}

std::string_view name_error_text(NameError error)
{
    switch (error) {
    case NameError::none: return "a name";
    case NameError::empty: return "the name is empty";
    case NameError::too_long: return "the name is longer than 9 characters";
    case NameError::not_utf8: return "the name is not UTF-8";
    case NameError::not_allowed:
        return "the name holds a character the game's name entry does not type (allowed: a space, the full stop, "
               "A to ~, Cyrillic letters and the font's symbols)";
    }
    return "unknown error";
}
