// When a real wait ends.
#include "shell/wait_pacing.h"

uint64_t pace_wait(WaitPacing& pacing, uint64_t now_us, uint32_t ms)
{
    const uint64_t length_us = uint64_t{ms} * 1000;
    // A delay longer than the wait itself is dropped, not caught up.
    const bool held_up = pacing.due_us == 0 || (now_us > pacing.due_us && now_us - pacing.due_us > length_us);
    // With 18 ms, due 18000 and now 20000, the next due is 36000, leaving 16000.
    pacing.due_us = (held_up ? now_us : pacing.due_us) + length_us;
    return pacing.due_us > now_us ? pacing.due_us - now_us : 0;
}
