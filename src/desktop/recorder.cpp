#include "desktop/recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "game/state_dump.h"
#include "script/script.h"

namespace brisko::desktop {

namespace {

using script::QuoteText;

// A key as a script writes it: the character itself where it reads as one.
std::string KeyText(std::int16_t code) {
    switch (code) {
        case key::kThrow:
            return "space";
        case key::kEsc:
            return "esc";
        case key::kEnter:
            return "enter";
        default:
            break;
    }
    if (code > ' ' && code < 127 && code != '#' && code != '"') return std::string(1, static_cast<char>(code));
    return "#" + std::to_string(code);
}

// A name the recorder gives: 2026-12-13_20-55-35.bsk, or with -2, -3...
// before the ending when several games start in the same second. Checked by
// hand: a regular expression would load its library into every start.
bool IsRecordedName(QStringView n) {
    static constexpr char16_t kShape[] = u"0000-00-00_00-00-00";
    constexpr qsizetype kStem = 19;
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!n.endsWith(u".bsk") || n.size() < kStem + 4) return false;
    for (qsizetype i = 0; i < kStem; ++i)
        if (kShape[i] == u'0' ? !digit(n[i]) : n[i] != kShape[i]) return false;
    const QStringView rest = n.sliced(kStem, n.size() - kStem - 4);
    if (rest.isEmpty()) return true;
    return rest.size() >= 2 && rest[0] == u'-' && std::all_of(rest.begin() + 1, rest.end(), digit);
}

}  // namespace

Recorder::Recorder(const brisko::frmBrisko& game) : game_(game) {}

Recorder::~Recorder() { finish(); }

bool Recorder::addFile(const std::string& path) {
    auto out = std::make_unique<Out>();
    out->path = path;
    out->stream.open(path, std::ios::binary | std::ios::trunc);
    if (!out->stream) {
        std::cerr << "brisko: cannot record the game in " << path << ": " << std::strerror(errno)
                  << " (the game goes on)\n";
        return false;
    }
    out->stream << "format " << script::kReplayFormat << " " << script::kReplayVersion << "\n"
                << "# a game of Brisko, recorded as it was played: brisko FILE.bsk plays it again\n";
    outs_.push_back(std::move(out));
    return true;
}

std::vector<std::string> Recorder::files() const {
    std::vector<std::string> v;
    for (const auto& o : outs_) v.push_back(o->path);
    return v;
}

void Recorder::line(const std::string& text) {
    buffer_ += text;
    buffer_ += '\n';
}

// The lines go to disk together at a check, so a program killed in between
// leaves a file of whole lines that plays up to its last check.
void Recorder::flush() {
    for (auto& o : outs_) {
        if (o->failed) continue;
        o->stream << buffer_;
        o->stream.flush();
        if (!o->stream) {
            // A full or vanished disk: say so once, and play on unrecorded.
            o->failed = true;
            std::cerr << "brisko: cannot write the recorded game " << o->path << ": " << std::strerror(errno)
                      << " (the game goes on)\n";
        }
    }
    buffer_.clear();
}

void Recorder::writePending() {
    if (pendingWait_ > 0) line("wait " + std::to_string(pendingWait_));
    pendingWait_ = 0;
}

void Recorder::clockMoves(bool catchUp, std::int64_t to) {
    const std::int64_t now = game_.clock.now();
    if (finished_ || to <= now) return;
    // Catching up is a plain wait unless some timer is late: then each late
    // timer fires once, at `to`, which only a stall plays again.
    bool late = false;
    if (catchUp)
        for (const forms::Timer* t : game_.clock.timers())
            if (t->Enabled() && t->Interval() > 0 && t->due() < to) late = true;
    if (!late) {
        pendingWait_ += to - now;
        return;
    }
    writePending();
    line("stall " + std::to_string(to - now));
}

void Recorder::input(const PlayerInput& in) {
    if (finished_) return;
    // A key the game has no use for changes nothing: it is left out.
    if (in.kind == PlayerInput::Kind::Key && !script::GameKey(in.code)) return;
    writePending();
    switch (in.kind) {
        case PlayerInput::Kind::Key: {
            const forms::KeyRoute now = game_.scene.routeKey(in.code);
            const bool moved = in.target && (now.target() != in.target ||
                                             (now.action() == forms::KeyRoute::Action::Press) != in.press);
            if (!moved)
                line("key " + KeyText(in.code));
            else if (in.press)
                line("call " + in.target->name() + "_Click");
            else
                line("call " + in.target->name() + "_KeyPress " + std::to_string(in.code));
            return;
        }
        case PlayerInput::Kind::Next:
            line("next");
            return;
        case PlayerInput::Kind::Menu:
            line("menu " + in.menu);
            return;
    }
}

void Recorder::levelOffered(const std::string& name) {
    if (finished_) return;
    writePending();
    line("set " + name + ".Enabled True");
}

void Recorder::checks() {
    lastLevel_ = game_.txtLevel.Text.str();
    lastLives_ = game_.txtlives.Text.str();
    line("expect txtLevel.Text " + QuoteText(lastLevel_));
    line("expect txtScore.Text " + QuoteText(game_.txtScore.Text.str()));
    line("expect txtlives.Text " + QuoteText(lastLives_));
    line("expect hash " + script::HashText(StateHash(game_)));
}

void Recorder::entered() {
    if (finished_) return;
    if (game_.txtLevel.Text.str() == lastLevel_ && game_.txtlives.Text.str() == lastLives_) return;
    writePending();
    checks();
    flush();
}

void Recorder::finish() {
    if (finished_) return;
    writePending();
    line("# the end");
    checks();
    flush();
    finished_ = true;
    for (auto& o : outs_) o->stream.close();
}

QString Recorder::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/brisko/replays");
}

QString Recorder::newFileName(const QString& dir, const QDateTime& when) {
    const QString base = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString name = base + QStringLiteral(".bsk");
    for (int n = 2; QFileInfo::exists(dir + "/" + name); ++n) name = base + QStringLiteral("-%1.bsk").arg(n);
    return dir + "/" + name;
}

void Recorder::prune(const QString& dir, int keep) {
    QDir d(dir);
    QStringList names;
    for (const QString& n : d.entryList(QDir::Files))
        if (IsRecordedName(n)) names << n;
    // Oldest first: by the date and time in the name, then by the number
    // after it.
    auto key = [](const QString& n) {
        const QString stem = n.left(n.size() - 4);
        const int dash = stem.size() > 19 ? stem.mid(20).toInt() : 1;
        return std::make_pair(stem.left(19), dash);
    };
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    for (qsizetype i = 0; i + keep < names.size(); ++i) d.remove(names[i]);
}

}  // namespace brisko::desktop
