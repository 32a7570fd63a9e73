// The names a player may enter in the world table: what the game's own name
// entry lets a player type, and the full stop of its default name.
#pragma once

#include <string_view>

constexpr int name_max_characters = 9;

enum class NameError {
    none,
    empty,
    too_long,     // more than nine characters
    not_utf8,     // bytes that are not well-formed UTF-8
    not_allowed,  // a character the name entry does not type (control characters, markup, quotes, digits...)
};

// Whether `name` (UTF-8) is 1 to 9 characters the game's name entry accepts,
// or the full stop.
NameError check_name(std::string_view name);

std::string_view name_error_text(NameError error);
