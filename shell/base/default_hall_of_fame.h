// The Hall of Fame a fresh installation starts with. Entry 0 is the scratch
// record for the name being typed; 1 to 9 are in rank order.
#pragma once

#include <array>

#include "shell/base/hall_of_fame_entry.h"

inline constexpr std::array<HallOfFameEntry, 10> default_hall_of_fame{
    hall_of_fame_entry(154, 99999, 9999, "Tamsolin"),
    hall_of_fame_entry(21, 659, 2253, "Tamsolin"),
    hall_of_fame_entry(14, 480, 1626, "Quobrenia"),
    hall_of_fame_entry(8, 195, 573, "Ilvo/Dra"),
    hall_of_fame_entry(6, 78, 238, "Suka/Rel"),
    hall_of_fame_entry(5, 61, 193, "Pemberuna"),
    hall_of_fame_entry(4, 49, 159, "Tirovane"),
    hall_of_fame_entry(3, 20, 40, "Olmira"),
    hall_of_fame_entry(2, 6, 10, "Zekra"),
    hall_of_fame_entry(2, 6, 11, "Hastibrel"),
};
