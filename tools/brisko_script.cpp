// brisko-script: runs scenario scripts against the game and reports every
// expectation that does not hold. A developer tool beside the game.
//
//   brisko-script FILE...          run each script on a fresh headless game
//   brisko-script --hash FILE...   also print each script's final state hash
//   brisko-script --watch FILE     play one script in the real game window
//                                  (--hold N keeps the last picture N seconds)
//   --                             ends the options: every word after it is a file
//
// Every file is read and checked before any is played: one that cannot be
// read (missing, a folder, a FIFO, a device), is empty, holds no command or
// passes a bound of script/script.h, or starts with a format line and breaks
// the replay's rules (brisko::script::CheckReplay), is refused with one line
// on standard error and exit status 2. Exit status 0: every expectation held;
// 1: one failed. File names and words of a file are printed escaped.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "script/script.h"
#include "files/files.h"

#ifdef BRISKO_SCRIPT_WATCH
#include "desktop/replay/watch.h"
#endif

namespace {

int Usage(std::ostream& out, int code) {
    out << "usage: brisko-script [--hash] [--] FILE...\n"
           "       brisko-script --watch [--hold SECONDS] [--] FILE\n";
    return code;
}

// The reason a file cannot be played, or nothing.
std::optional<std::string> Refusal(const std::string& path) {
    bool replay = false;
    {
        const brisko::script::ScriptText s = brisko::script::ReadScriptText(path);
        if (!s.error.empty()) return s.error;
        replay = brisko::script::DeclaresReplay(s.text);
    }
    if (!replay) return std::nullopt;
    const auto checked = brisko::script::ReadReplay(path);
    if (!checked.error.empty()) return checked.error;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    bool hash = false, watch = false, options = true;
    int hold = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!options || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "--") {
            options = false;
        } else if (a == "--hash") {
            hash = true;
        } else if (a == "--watch") {
            watch = true;
        } else if (a == "--hold" && i + 1 < argc) {
            char* end = nullptr;
            const long s = std::strtol(argv[++i], &end, 10);
            if (!end || *end || s < 0 || s > 3600) {
                std::cerr << "brisko-script: --hold takes a number of seconds from 0 to 3600\n";
                return 2;
            }
            hold = static_cast<int>(s);
        } else if (a == "--help" || a == "-h") {
            return Usage(std::cout, 0);
        } else {
            std::cerr << "brisko-script: unknown option " << brisko::files::Excerpt(a)
                      << " (a file whose name begins with '-' comes after --)\n";
            return Usage(std::cerr, 2);
        }
    }
    if (files.empty()) return Usage(std::cerr, 2);

    for (const auto& f : files) {
        if (auto why = Refusal(f)) {
            std::cerr << "brisko-script: " << *why << "\n";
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
            std::printf("%s: state hash %016llx\n", brisko::files::FileName(f).c_str(),
                        static_cast<unsigned long long>(*finalHash));
            std::fflush(stdout);
        }
    }
    std::cout << total.passed << " passed, " << total.failed << " failed\n";
    return total.failed == 0 ? 0 : 1;
}
