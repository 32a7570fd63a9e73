// Temporary: the world operations that are still being written.
#include "world/world.h"
void start_world(uint16_t) {}
void move_player(uint16_t) {}
void exit_world() {}
void retry_world() {}
void end_move() {}
void idle_step() {}
