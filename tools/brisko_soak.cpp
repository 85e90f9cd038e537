// brisko-soak: plays a long stream of random player inputs from start-up and
// checks the rules the game keeps after every one of them.
//
//   brisko-soak [--seed N] [--count M] [--player-only]
#include <cstdlib>
#include <iostream>
#include <string>

#include "soak/soak.h"

namespace {

// Prints the help to the stream given and returns the code given, so a caller can print and exit
// in one statement: 0 on stdout for --help, 2 on stderr for bad arguments.
int Usage(std::ostream& out, int code) {
    out << "usage: brisko-soak [--seed N] [--count M] [--player-only]\n"
           "  --seed N   the stream of inputs (default 1)\n"
           "  --count M  how many inputs (default 100000)\n"
           "  --player-only  only the player's inputs: never lay out a level directly\n";
    return code;
}

// Takes the text only if at least one digit was read and nothing follows it, so "12x" and an empty
// string both fail.
bool Number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    long long seed = 1, count = 100000;
    brisko::soak::Mix mix;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A --seed or --count with nothing after it falls through to the unknown-argument branch.
        if ((a == "--seed" || a == "--count") && i + 1 < argc) {
            long long v = 0;
            // Negative values are refused, so casting seed to an unsigned 64-bit number below
            // keeps its value.
            if (!Number(argv[++i], v) || v < 0) {
                std::cerr << "brisko-soak: " << a << " needs a whole number, not " << argv[i] << "\n";
                return Usage(std::cerr, 2);
            }
            (a == "--seed" ? seed : count) = v;
        } else if (a == "--player-only") {
            mix.layouts = false;
        } else if (a == "--help" || a == "-h") {
            return Usage(std::cout, 0);
        } else {
            std::cerr << "brisko-soak: unknown argument " << a << "\n";
            return Usage(std::cerr, 2);
        }
    }
    const auto out = brisko::soak::Play(static_cast<std::uint64_t>(seed), count, mix);
    brisko::soak::PrintStats(std::cout, out.stats);
    // The statistics are printed before the result either way, and a failed run exits with code 1.
    if (!out.ok) {
        std::cout << "FAILED: " << out.failure << "\n0 passed, 1 failed\n";
        return 1;
    }
    // std::dec puts the stream back to decimal after the hash is printed.
    std::cout << "seed " << seed << ": every rule held; final state hash " << std::hex << out.finalHash << std::dec
              << "\n1 passed, 0 failed\n";
    return 0;
}
