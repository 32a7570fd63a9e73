// Building the text of a Hall of Fame row, cell by cell.
#include "screens/hall_of_fame_row.h"

#include "gfx/number_field.h"
#include "shell/game_state.h"

int hall_of_fame_name_length(const HallOfFameEntry& entry)
{
    int length = 0;
    while (length < static_cast<int>(entry.name.size()) && entry.name[length] != '\0') ++length;
    return length;
}

void copy_hall_of_fame_name(std::array<char, 12>& to, const std::array<char, 12>& from)
{
    // A damaged file may hold a name with no NUL: the copy stops at the field's end.
    for (std::size_t i = 0; i < from.size(); ++i) {
        to[i] = from[i];
        if (from[i] == '\0') break;
    }
}

int write_decimal(char* text, uint32_t value)
{
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) text[i] = reversed[count - 1 - i];
    return count;
}

static void append_dots(HallOfFameRow& row, int count)
{
    for (int i = 0; i < count; ++i) row.text[row.length++] = '.';
}

// A count right-aligned in `cells` cells with dots before it; a wider count
// takes the cells it needs.
static void append_count(HallOfFameRow& row, uint32_t value, int cells)
{
    char digits[10];
    const int count = write_decimal(digits, value);
    append_dots(row, cells - count);
    for (int i = 0; i < count; ++i) row.text[row.length++] = digits[i];
}

// The first `digits` characters of the number field just written.
static void append_number_field(HallOfFameRow& row, int digits)
{
    for (int i = 0; i < digits; ++i) row.text[row.length++] = game.number_buffer[i];
}

HallOfFameRow hall_of_fame_row(int rank, const HallOfFameEntry& entry)
{
    HallOfFameRow row;
    write_number_field(static_cast<uint32_t>(rank), 1);
    append_number_field(row, 1);
    append_dots(row, 1);
    row.text[row.length++] = ' ';

    const int name_length = hall_of_fame_name_length(entry);
    for (int i = 0; i < name_length; ++i) row.text[row.length++] = entry.name[i];
    append_dots(row, 10 - name_length);

    write_number_field(entry.world, 3);
    append_number_field(row, 3);
    append_dots(row, 2);
    append_count(row, entry.pushes, 6);
    append_dots(row, 2);
    append_count(row, entry.moves, 6);
    return row;
}
