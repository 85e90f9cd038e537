// libFuzzer target: the soak's stream of player inputs read from the fuzzer's
// bytes, played from start-up, with the game's rules checked after each input.
#include <cstdio>
#include <cstdlib>

#include "soak/soak.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisko::soak;
    const std::vector<Input> inputs = Decode(data, size);
    Game g;
    bool ticked = false;
    auto tick = g.f().tmrmove.onTimer;
    g.f().tmrmove.onTimer = [&ticked, tick] {
        ticked = true;
        tick();
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        g.apply(inputs[i]);
        const auto broken = Violations(g.f(), ticked);
        if (!broken.empty() || g.quit()) {
            std::fprintf(stderr, "after input %zu (%s): %s\n", i, Describe(inputs[i]).c_str(),
                         broken.empty() ? "the game quit" : broken.front().c_str());
            std::abort();
        }
    }
    return 0;
}
