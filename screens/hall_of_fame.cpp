// Temporary: the Hall of Fame is being written.
#include "screens/screens.h"

bool hall_of_fame_qualifies() { return false; }
void hall_of_fame_insert() {}
void draw_hall_of_fame(uint16_t) {}
