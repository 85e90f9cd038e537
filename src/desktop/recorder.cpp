#include "desktop/recorder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>
#include <tuple>

#include "game/state_dump.h"
#include "script/script.h"

namespace brisko::desktop {

namespace {

// A name the recorder gives: 2026-12-13_20-55-35.bsk, or with -2, -3...
// before the ending when several games start in the same second. Checked by
// hand: a regular expression would load its library into every start.
bool IsRecordedName(std::string_view n) {
    static constexpr char kShape[] = "0000-00-00_00-00-00";
    constexpr std::size_t kStem = 19;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (n.size() < kStem + 4 || !n.ends_with(".bsk")) return false;
    for (std::size_t i = 0; i < kStem; ++i)
        if (kShape[i] == '0' ? !digit(n[i]) : n[i] != kShape[i]) return false;
    const std::string_view rest = n.substr(kStem, n.size() - kStem - 4);
    if (rest.empty()) return true;
    return rest.size() >= 2 && rest[0] == '-' && std::all_of(rest.begin() + 1, rest.end(), digit);
}

}  // namespace

// Each check hands the whole text so far to the writing thread, which
// writes it to every file; a text not yet written when a newer one comes is
// never written (the newer holds it all).
struct Recorder::Disk {
    explicit Disk(Writer w) : writer(std::move(w)) {}
    ~Disk() { stop(); }

    void post(std::shared_ptr<const std::string> t) {
        {
            std::lock_guard lock(m);
            text = std::move(t);
            ++posted;
        }
        if (!thread.joinable()) thread = std::thread([this] { run(); });
        wake.notify_one();
    }
    void wait() {
        std::unique_lock lock(m);
        done.wait(lock, [this] { return written == posted; });
    }
    void stop() {
        {
            std::lock_guard lock(m);
            stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
    }
    void run() {
        std::unique_lock lock(m);
        for (;;) {
            wake.wait(lock, [this] { return written != posted || stopping; });
            if (written == posted) return;  // stopping, with everything written
            const std::uint64_t now = posted;
            const std::shared_ptr<const std::string> t = text;
            std::vector<std::string> paths;
            for (const Out& o : outs)
                if (!o.failed) paths.push_back(o.path);
            lock.unlock();
            std::vector<std::pair<std::string, std::string>> failures;
            for (const std::string& p : paths)
                if (const files::WriteResult w = writer(p, *t, true); !w.ok) failures.emplace_back(p, w.error);
            lock.lock();
            for (const auto& [p, error] : failures) {
                // A full or vanished disk: said once, and play goes on
                // unrecorded in that file.
                for (Out& o : outs)
                    if (o.path == p) o.failed = true;
                std::cerr << "brisko: " << files::CouldNotKeep(p, error)
                          << ": the game goes on, and the recorded game holds it up to its last check\n";
            }
            written = now;
            done.notify_all();
        }
    }

    Writer writer;
    std::mutex m;
    std::condition_variable wake, done;
    std::vector<Out> outs;
    std::shared_ptr<const std::string> text;
    std::uint64_t posted = 0, written = 0;
    bool stopping = false;
    std::thread thread;
};

Recorder::Recorder(const brisko::frmBrisko& game, Writer writer)
    : Recording(game), game_(game), writer_(writer), disk_(std::make_unique<Disk>(std::move(writer))) {
    // The last text is on disk before the recording says it has ended.
    onCheck([this](const std::string& text, bool last) {
        disk_->post(std::make_shared<const std::string>(text));
        if (last) disk_->stop();
    });
    onReport([](const std::string& line) { std::cerr << line << "\n"; });
}

Recorder::~Recorder() { finish(); }

bool Recorder::addFile(const std::string& path, std::string* why) {
    // Written at once, so that a place that takes no file is known now. What
    // is recorded so far, the opening lines, has nothing yet to lose: the
    // start does not wait for the disk to have it; every check does.
    std::string error = files::CheckWritable(path);
    if (error.empty()) {
        const brisko::files::WriteResult w = writer_(path, text(), false);
        if (!w.ok) error = w.error;
    }
    if (!error.empty() && why) {
        *why = error;
        return false;
    }
    if (!error.empty()) {
        std::cerr << "brisko: cannot record the game in " << files::FileName(path) << ": " << error
                  << " (the game goes on)\n";
        return false;
    }
    std::lock_guard lock(disk_->m);
    disk_->outs.push_back(Out{path});
    return true;
}

std::vector<std::string> Recorder::files() const {
    std::lock_guard lock(disk_->m);
    std::vector<std::string> v;
    for (const auto& o : disk_->outs) v.push_back(o.path);
    return v;
}

void Recorder::sync() { disk_->wait(); }

void Recorder::keepGames(NewFile newFile, std::function<void(const std::string&)> added) {
    newFile_ = std::move(newFile);
    added_ = std::move(added);
}

void Recorder::input(const PlayerInput& in) {
    const bool newGame = (in.kind == PlayerInput::Kind::Menu && in.menu == game_.mnunew.name()) ||
                         (in.kind == PlayerInput::Kind::Next && game_.gameover.Visible);
    if (newGame && !gameFile_.empty()) {
        // The game's file ends here, checked, on disk before it is let go.
        checkNow();
        disk_->wait();
        std::lock_guard lock(disk_->m);
        std::erase_if(disk_->outs, [this](const Out& o) { return o.path == gameFile_; });
        gameFile_.clear();
    }
    // Played: an input in a level, Brisko's timer running and no NEXT
    // shown (behind the title card the timers run on).
    const bool playing = game_.tmrmove.Enabled() && !game_.lblPause.Visible && !game_.cmdgo.Visible;
    Recording::input(in);
    if (newGame || !newFile_ || !gameFile_.empty() || !playing || finished()) return;
    const std::string path = newFile_();
    if (path.empty() || !addFile(path)) {
        newFile_ = nullptr;  // said once; the game goes on unrecorded
        return;
    }
    gameFile_ = path;
    if (added_) added_(path);
}

void Recorder::finish() {
    Recording::finish();
    disk_->stop();
}

QString Recorder::folder() {
    const std::string home = files::DataHome();
    return home.empty() ? QString() : QString::fromStdString(home + "/brisko/replays");
}

QString Recorder::newFileName(const QString& dir, const QDateTime& when) {
    const QString base = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const auto taken = [&dir](const QString& name) {
        struct stat st {};
        return ::lstat((dir + "/" + name).toStdString().c_str(), &st) == 0;
    };
    QString name = base + QStringLiteral(".bsk");
    for (int n = 2; taken(name); ++n) name = base + QStringLiteral("-%1.bsk").arg(n);
    return dir + "/" + name;
}

void Recorder::prune(const QString& dir, int keep, const QString& current) {
    const std::string folder = dir.toStdString();
    const std::string keepName = current.isEmpty() ? std::string() : current.section('/', -1).toStdString();
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    // Oldest first: by the time each was last written (a name can say
    // anything: a clock set wrong, a file copied in), then by name.
    std::vector<std::tuple<std::int64_t, long, std::string>> games;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsRecordedName(name) || name == keepName) continue;
        struct stat st {};
        if (::lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        games.emplace_back(static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec, name);
    }
    ::closedir(d);
    std::sort(games.begin(), games.end());
    const std::size_t kept = static_cast<std::size_t>(std::max(keep - (keepName.empty() ? 0 : 1), 0));
    for (std::size_t i = 0; i + kept < games.size(); ++i) ::unlink((folder + "/" + std::get<2>(games[i])).c_str());
}

}  // namespace brisko::desktop
