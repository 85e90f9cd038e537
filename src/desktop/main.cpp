// The Adventures of Brisko the Squirrel: the program.
//
//   brisko                  plays, recording each game played in the user's data folder
//   brisko --record FILE    records it in FILE as well
//   brisko [--speed N] FILE.bsk   plays a recorded game again, to watch
//                           (--close-at-end: no box at the end, for tests)
//   brisko --help, --version
//   --                      ends the options: the word after it is the file
//
// Exit status: 0 after play or a replay that held; 1 when there is no
// display to open a window on, or a replay parted from the game; 2 for a
// command line or a file the game cannot take; 3 for a replay the player
// stopped before its end.
#include <dlfcn.h>
#include <malloc.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/gamewindow.h"
#include "desktop/recorder.h"
#include "game/frmBrisko.h"
#include "desktop/replay/replay_watch.h"
#include "files/files.h"

namespace {

int Usage(std::ostream& out, int code) {
    out << "usage: brisko [--record FILE] [Qt options]\n"
           "       brisko [--speed 1|2|4|8] [--] FILE.bsk     watch a recorded game\n"
           "       brisko --help | --version\n";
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

bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && v[0];
}

// Whether Qt has anything to open a window on: a platform named on the
// command line or in QT_QPA_PLATFORM, or an X or Wayland display.
bool HasDisplay(int argc, char** argv) {
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "-platform" || a == "--platform" || a == "-display" || a == "--display") return true;
    }
    return false;
}

// Qt's messages while the application starts are held back: a display that
// cannot be opened ends the program with one line and status 1, not with
// Qt's abort. Once started, they are printed as Qt would have.
std::vector<std::string> gStartMessages;

void StartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const std::string m = message.toStdString();
    if (type != QtFatalMsg) {
        gStartMessages.push_back(m);
        return;
    }
    // The first thing Qt had to say names the cause ("could not connect to
    // display :1"); its last word is a long paragraph about plugins.
    const std::string& why = gStartMessages.empty() ? m : gStartMessages.front();
    std::cerr << "brisko: cannot open a window: " << brisko::files::Excerpt(why.substr(0, why.find('\n')), 200) << "\n";
    std::_Exit(1);
}

// What the command line asks for, past Qt's own options.
struct CommandLine {
    QString record, watch;
    brisko::script::WatchOptions options;
};

// Reads the command line into `line`: -1 when the game may go on, else the
// exit status of a line it cannot take (said on stderr).
int ReadCommandLine(const QStringList& args, CommandLine& line) {
    bool taking = true;  // options, until --
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!taking || !a.startsWith('-') || a == QLatin1String("-")) {
            if (!line.watch.isEmpty()) {
                std::cerr << "brisko: one replay at a time (" << brisko::files::FileName(a.toStdString()) << ")\n";
                return Usage(std::cerr, 2);
            }
            line.watch = a;
        } else if (a == QLatin1String("--")) {
            taking = false;
        } else if (a == QLatin1String("--record") && i + 1 < args.size()) {
            line.record = args[++i];
        } else if (a == QLatin1String("--speed") && i + 1 < args.size()) {
            const int speed = line.options.speed = args[++i].toInt();
            if (speed != 1 && speed != 2 && speed != 4 && speed != 8) {
                std::cerr << "brisko: --speed is 1, 2, 4 or 8\n";
                return 2;
            }
        } else if (a == QLatin1String("--close-at-end")) {
            line.options.closeAtEnd = true;
        } else {
            std::cerr << "brisko: unexpected " << brisko::files::Excerpt(a.toStdString())
                      << " (a file whose name begins with '-' comes after --)\n";
            return Usage(std::cerr, 2);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt: what needs no window.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--help" || a == "-h") return Usage(std::cout, 0);
        if (a == "--version") {
            std::cout << "brisko " << BRISKO_VERSION << "\n";
            return 0;
        }
    }
    if (!HasDisplay(argc, argv)) {
        std::cerr << "brisko: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n";
        return 1;
    }

    // One heap for every thread: the game allocates on one, and each
    // helper thread (Qt's X and D-Bus readers, the start-up helpers below)
    // would otherwise touch pages of an arena of its own.
    mallopt(M_ARENA_MAX, 1);
    WarmFontConfiguration();
    const QtMessageHandler qtMessages = qInstallMessageHandler(StartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtMessages);
    for (const std::string& m : gStartMessages) std::cerr << m << "\n";
    gStartMessages.clear();
    QApplication::setApplicationName(QString::fromUtf8(brisko::kAppName));

    CommandLine line;
    if (const int status = ReadCommandLine(QApplication::arguments(), line); status >= 0) return status;
    const QString& record = line.record;
    const QString& watch = line.watch;
    const brisko::script::WatchOptions& options = line.options;
    if (!watch.isEmpty()) return brisko::script::WatchReplay(watch.toStdString(), options);

    brisko::desktop::GameWindow window;
    // Every game played is recorded.
    auto recorder = std::make_unique<brisko::desktop::Recorder>(window.game());
    // The player's own file first: one that cannot take the game ends the
    // program before its window opens.
    if (std::string why; !record.isEmpty() && !recorder->addFile(record.toStdString(), &why)) {
        std::cerr << "brisko: cannot record the game in " << brisko::files::FileName(record.toStdString()) << ": "
                  << why << "\n";
        return 2;
    }
    // Each game played gets a file of its own once it is played; the oldest
    // recordings make room for it.
    const QString folder = brisko::desktop::Recorder::folder();
    if (!folder.isEmpty() && brisko::files::MakeFolders(folder.toStdString())) {
        recorder->keepGames(
            [folder] {
                return brisko::desktop::Recorder::newFileName(folder, QDateTime::currentDateTime()).toStdString();
            },
            [folder](const std::string& file) {
                brisko::desktop::Recorder::prune(folder, brisko::desktop::Recorder::kKept, QString::fromStdString(file));
            });
    } else {
        std::cerr << "brisko: cannot make the folder " << brisko::files::FileName(folder.toStdString())
                  << " for recorded games (the game goes on)\n";
    }
    window.setRecorder(std::move(recorder));

    window.start();
    window.keepProgress();
    window.usePads();
    if (window.hasQuit()) return 0;
    window.show();
    return QApplication::exec();
}
