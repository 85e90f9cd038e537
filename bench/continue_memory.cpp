// The memory a Continue takes beside the kept game it brings back: a game
// kept as a player leaves it is read, checked on a game of its own and
// played again into the session, with the watchers a face has (the
// recording of the extras, the rewind, the level timer).
//
//   brisko-continue-memory make FOLDER MB   keeps in FOLDER a game of about MB
//                                          megabytes (pauses and resumes, the
//                                          most lines for the bytes)
//   brisko-continue-memory continue FOLDER  continues it, and prints the peak
//                                          memory before and after
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/headless_host.h"
#include "game/state_dump.h"
#include "shell/extras.h"

namespace {

using namespace brisko;

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Player {
    forms::HeadlessHost host;
    shell::Session session{host};
    std::int64_t wall = 0;
    std::string told;
    shell::Extras extras;
    explicit Player(const std::string& folder)
        : extras(session, shell::FolderKeeper(folder), [] { return std::string("2026-12-15 00:00"); },
                 [this](const std::string& m) { told += m + "\n"; }) {
        session.clock().setWallClock([this] { return wall; });
        session.start();
    }
    void key(std::int16_t code) {
        session.pressKey(1, code, false);
        session.releaseKey(1, false);
    }
};

int Make(const std::string& folder, double mb) {
    Player p(folder);
    p.session.mouseDown(&p.session.game().cmdgo);
    p.session.mouseUp(&p.session.game().cmdgo);
    p.session.mouseDown(&p.session.game().cmdgo);
    p.session.mouseUp(&p.session.game().cmdgo);
    // Each pause and resume is two lines of 6 bytes.
    const long pairs = static_cast<long>(mb * 1024 * 1024 / 12);
    for (long i = 0; i < pairs; ++i) {
        p.key('p');
        p.key('p');
    }
    p.extras.leaving();
    std::printf("kept a game of %ld lines, hash %016llx%s\n", 2 * pairs,
                static_cast<unsigned long long>(StateHash(p.session.game())), p.told.c_str());
    return p.told.empty() ? 0 : 1;
}

int Continue(const std::string& folder) {
    Player p(folder);
    const long before = PeakKb();
    const auto message = p.extras.continueGame();
    const long after = PeakKb();
    if (message) {
        std::printf("refused: %s\n", message->c_str());
        return 1;
    }
    std::printf("continued: hash %016llx; peak memory %.1f MB before Continue, %.1f MB after\n",
                static_cast<unsigned long long>(StateHash(p.session.game())), static_cast<double>(before) / 1024, static_cast<double>(after) / 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "";
    if (what == "make" && argc == 4) return Make(argv[2], std::atof(argv[3]));
    if (what == "continue" && argc == 3) return Continue(argv[2]);
    std::fprintf(stderr, "usage: brisko-continue-memory make FOLDER MB | continue FOLDER\n");
    return 2;
}
