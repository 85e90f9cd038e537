// Runs movement ticks on one level for an instruction count under callgrind:
//   valgrind --tool=callgrind --toggle-collect='*tmrmove_Timer*' brisko-tick-count 12 1000
// Only the ticks are counted; start-up and the layout are not.
#include <cstdio>
#include <cstdlib>

#include "game_setup.h"

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 12;
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (level < 1 || level > 12 || ticks < 1) {
        std::fprintf(stderr, "usage: brisko-tick-count [LEVEL 1..12] [TICKS]\n");
        return 2;
    }
    brisko::bench::Level l(level);
    if (level == 12) {
        for (int i = 0; i < 12; ++i) l.f.tmrbunnys_Timer();
        for (int i = 0; i < 3; ++i) l.f.tmrbunnyz_Timer();
    }
    for (int i = 0; i < ticks; ++i) {
        l.standAtStart();
        l.f.tmrmove_Timer();
    }
    std::printf("%d movement ticks on level %d\n", ticks, level);
    return 0;
}
