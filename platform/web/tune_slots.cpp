// The web build's stand-in for the eighteen tracker modules. The page plays
// the tunes the mixer rendered from them at build time (web/encode_tunes), so
// the program carries one byte in place of each module: the music code goes
// on naming a module, and the page's mixer knows its slot by it.
#include <cstddef>
#include <utility>

#include "assets/music_modules.h"

static constexpr std::array<uint8_t, 18> marks{};

template <std::size_t... slot>
static constexpr std::array<std::span<const uint8_t>, sizeof...(slot)> spans(std::index_sequence<slot...>)
{
    return {std::span<const uint8_t>(&marks[slot], 1)...};
}

const std::array<std::span<const uint8_t>, 18> music_modules = spans(std::make_index_sequence<18>());
