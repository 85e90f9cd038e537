// brisko-script: runs scenario scripts against the game and reports every
// expectation that does not hold. A developer tool beside the game.
//
//   brisko-script FILE...          run each script on a fresh headless game
//   brisko-script --hash FILE...   also print each script's final state hash
//   brisko-script --watch FILE     play one script in the real game window
//                                  (--hold N keeps the last picture N seconds)
//
// A file that starts with a format line is a recorded game: one that breaks
// the replay's rules (brisko::script::CheckReplay) is refused with one line on
// standard error and exit status 2, before anything is played.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "script/script.h"

#ifdef BRISKO_SCRIPT_WATCH
#include "script/desktop/watch.h"
#endif

namespace {

int Usage(std::ostream& out, int code) {
    out << "usage: brisko-script [--hash] FILE...\n"
           "       brisko-script --watch [--hold SECONDS] FILE\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    bool hash = false, watch = false;
    int hold = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--hash") {
            hash = true;
        } else if (a == "--watch") {
            watch = true;
        } else if (a == "--hold" && i + 1 < argc) {
            hold = std::atoi(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            return Usage(std::cout, 0);
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "brisko-script: unknown option " << a << "\n";
            return Usage(std::cerr, 2);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return Usage(std::cerr, 2);

    for (const auto& f : files) {
        if (!brisko::script::DeclaresReplay(f)) continue;
        const auto replay = brisko::script::ReadReplay(f);
        if (!replay.error.empty()) {
            std::cerr << "brisko-script: " << replay.error << "\n";
            return 2;
        }
    }

    if (watch) {
        if (files.size() != 1) {
            std::cerr << "brisko-script: --watch plays one script\n";
            return 2;
        }
#ifdef BRISKO_SCRIPT_WATCH
        return brisko::script::WatchScript(argc, argv, files[0], hold);
#else
        (void)hold;  // only the game window holds the last picture
        std::cerr << "brisko-script: this build has no game window (built without the desktop)\n";
        return 2;
#endif
    }

    brisko::script::Result total;
    for (const auto& f : files) {
        std::optional<std::uint64_t> finalHash;
        total += brisko::script::RunFile(f, std::cout, hash ? &finalHash : nullptr);
        if (finalHash) {
            std::printf("%s: state hash %016llx\n", f.c_str(), static_cast<unsigned long long>(*finalHash));
            std::fflush(stdout);
        }
    }
    std::cout << total.passed << " passed, " << total.failed << " failed\n";
    return total.failed == 0 ? 0 : 1;
}
