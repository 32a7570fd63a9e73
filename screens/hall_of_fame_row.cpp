// Building the text of a Hall of Fame row, cell by cell.
#include "screens/hall_of_fame_row.h"

#include <algorithm>

#include "gfx/number_field.h"
#include "shell/base/game_state.h"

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

// Cells of each group of a row, and the largest count its cells can show.
constexpr int name_cells = 10;
constexpr int count_cells = 6;
constexpr uint32_t largest_count_shown = 999999;

// A row being filled from its first cell.
struct RowCursor {
    HallOfFameRow text{};
    int cell = 0;
};

static void put(RowCursor& row, char c)
{
    row.text[row.cell++] = c;
}

static void put_dots(RowCursor& row, int count)
{
    for (int i = 0; i < count; ++i) put(row, '.');
}

// A count right-aligned in its six cells with dots before it. A larger one
// shows as all nines, the most the cells hold: its last six digits would
// read as some smaller count.
static void put_count(RowCursor& row, uint32_t value)
{
    char digits[10];
    const int length = write_decimal(digits, std::min(value, largest_count_shown));
    put_dots(row, count_cells - length);
    for (int i = 0; i < length; ++i) put(row, digits[i]);
}

// The first `digits` characters of the number field just written.
static void put_number_field(RowCursor& row, int digits)
{
    for (int i = 0; i < digits; ++i) put(row, game.number_buffer[i]);
}

HallOfFameRow hall_of_fame_row(int rank, const HallOfFameEntry& entry)
{
    RowCursor row;
    write_number_field(static_cast<uint32_t>(rank), 1);
    put_number_field(row, 1);
    put(row, '.');
    put(row, ' ');

    // A longer name from a save file is cut at its cell group.
    const int name_length = std::min(hall_of_fame_name_length(entry), name_cells);
    for (int i = 0; i < name_length; ++i) put(row, entry.name[i]);
    put_dots(row, name_cells - name_length);

    write_number_field(entry.world, 3);
    put_number_field(row, 3);
    put_dots(row, 2);
    put_count(row, entry.pushes);
    put_dots(row, 2);
    put_count(row, entry.moves);
    return row.text;
}
