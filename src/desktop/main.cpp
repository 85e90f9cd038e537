// The Adventures of Brisko the Squirrel: the program.
//
//   brisko                  plays, recording the game in the user's data folder
//   brisko --record FILE    records it in FILE as well
//   brisko [--speed N] FILE.bsk   plays a recorded game again, to watch
//                           (--close-at-end: no box at the end, for tests)
#include <dlfcn.h>
#include <malloc.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <iostream>
#include <memory>
#include <thread>

#include "desktop/gamewindow.h"
#include "desktop/recorder.h"
#include "game/frmBrisko.h"
#include "script/desktop/replay_watch.h"

namespace {

int Usage(std::ostream& out, int code) {
    out << "usage: brisko [--record FILE]\n"
           "       brisko [--speed 1|2|4|8] FILE.bsk     watch a recorded game\n";
    return code;
}

// Fontconfig reads its configuration files the first time anything asks
// for a font, which Qt does only once the window measures its menu bar.
// Asking for it at once on the other core has it ready by then (fontconfig
// is thread-safe: should Qt ask first, the work is merely done twice). It is
// found in the already-loaded library, which Qt links on every platform
// that uses it; elsewhere nothing happens.
void WarmFontConfiguration() {
    using FcInitFunction = int (*)();
    if (auto init = reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"))) std::thread(init).detach();
}

}  // namespace

int main(int argc, char** argv) {
    // One heap for every thread: the game allocates on one, and each
    // helper thread (Qt's X and D-Bus readers, the start-up helpers below)
    // would otherwise touch pages of an arena of its own.
    mallopt(M_ARENA_MAX, 1);
    WarmFontConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(brisko::kAppName));

    QString record, watch;
    brisko::script::WatchOptions options;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--record") && i + 1 < args.size()) {
            record = args[++i];
        } else if (a == QLatin1String("--speed") && i + 1 < args.size()) {
            options.speed = args[++i].toInt();
            if (options.speed != 1 && options.speed != 2 && options.speed != 4 && options.speed != 8) {
                std::cerr << "brisko: --speed is 1, 2, 4 or 8\n";
                return 2;
            }
        } else if (a == QLatin1String("--close-at-end")) {
            options.closeAtEnd = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return Usage(std::cout, 0);
        } else if (a.startsWith('-') || !watch.isEmpty()) {
            std::cerr << "brisko: unexpected " << a.toStdString() << "\n";
            return Usage(std::cerr, 2);
        } else {
            watch = a;
        }
    }
    if (!watch.isEmpty()) return brisko::script::WatchReplay(watch.toStdString(), options);

    brisko::desktop::GameWindow window;
    // Every game is recorded; the oldest recordings make room for the new one.
    auto recorder = std::make_unique<brisko::desktop::Recorder>(window.game());
    const QString folder = brisko::desktop::Recorder::folder();
    if (QDir().mkpath(folder)) {
        recorder->addFile(brisko::desktop::Recorder::newFileName(folder, QDateTime::currentDateTime()).toStdString());
        brisko::desktop::Recorder::prune(folder, brisko::desktop::Recorder::kKept);
    } else {
        std::cerr << "brisko: cannot make the folder " << folder.toStdString()
                  << " for recorded games (the game goes on)\n";
    }
    if (!record.isEmpty()) recorder->addFile(record.toStdString());
    window.setRecorder(std::move(recorder));

    window.start();
    window.keepProgress();
    window.usePads();
    if (window.hasQuit()) return 0;
    window.show();
    return QApplication::exec();
}
