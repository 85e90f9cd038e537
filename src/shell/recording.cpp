#include "shell/recording.h"

#include <algorithm>

#include "game/state_dump.h"
#include "script/script.h"

namespace brisko::shell {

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

// Room kept below the bounds for the lines that end a recording: the wait
// before the end and the checks.
constexpr std::size_t kEndingBytes = 4096;

}  // namespace

Recording::Recording(const brisko::frmBrisko& game) : game_(game) {
    text_ = "format " + std::string(script::kReplayFormat) + " " + std::to_string(script::kReplayVersion) + "\n" +
            "# a game of Brisko, recorded as it was played: brisko FILE.bsk plays it again\n";
}

Recording::~Recording() = default;

bool Recording::line(const std::string& text, std::int64_t start, std::int64_t end, bool stall) {
    if (finished_) return false;
    const std::size_t room = script::kLargestScriptBytes - (ending_ ? 0 : kEndingBytes);
    if (text.size() > script::kLongestLine || length() + text.size() + 1 > room) {
        endAtBound("a replay holds at most " + std::to_string(script::kLargestScriptBytes / (1024 * 1024)) + " MB");
        return false;
    }
    lines_.push_back(Line{static_cast<std::uint32_t>(length()), static_cast<std::int32_t>(start),
                          static_cast<std::int32_t>(end), stall});
    lastInput_.reset();
    buffer_ += text;
    buffer_ += '\n';
    return true;
}

// The lines go to the face at a check, the whole text anew.
void Recording::flush(bool last) {
    text_ += buffer_;
    buffer_.clear();
    if (checked_) checked_(text_, last);
}

bool Recording::writePending() {
    // One line waits at most an hour: a longer time takes several.
    while (pendingWait_ > 0) {
        const std::int64_t ms = std::min(pendingWait_, script::kLongestWaitMs);
        if (!line("wait " + std::to_string(ms), played_, played_ + ms)) return false;
        pendingWait_ -= ms;
        played_ += ms;
    }
    return true;
}

void Recording::endAtBound(const std::string& why) {
    if (finished_ || ending_) return;
    if (report_) report_("brisko: the game is recorded no further: " + why + " (the game goes on)");
    ending_ = true;
    finish();
}

void Recording::clockMoves(bool catchUp, std::int64_t to) {
    const std::int64_t now = game_.clock.now();
    if (finished_ || to <= now) return;
    lastInput_.reset();
    if (played_ + pendingWait_ + (to - now) > script::kLongestPlayMs) {
        endAtBound("a replay holds at most " + std::to_string(script::kLongestPlayMs / script::kLongestWaitMs) +
                   " hours of play");
        return;
    }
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
    if (to - now > script::kLongestWaitMs) {
        endAtBound("the game stood still for more than an hour, longer than one line of a replay");
        return;
    }
    if (!writePending() || !line("stall " + std::to_string(to - now), played_, played_ + (to - now), true)) return;
    played_ += to - now;
}

void Recording::input(const PlayerInput& in) {
    if (finished_) return;
    if (in.kind == PlayerInput::Kind::Key && !script::GameKey(in.code)) return;
    if (!writePending()) return;
    std::string text;
    switch (in.kind) {
        case PlayerInput::Kind::Key: {
            const forms::KeyRoute now = game_.scene.routeKey(in.code);
            const bool moved = in.target && (now.target() != in.target ||
                                             (now.action() == forms::KeyRoute::Action::Press) != in.press);
            if (!moved)
                text = "key " + KeyText(in.code);
            else if (in.press)
                text = "call " + in.target->name() + "_Click";
            else
                text = "call " + in.target->name() + "_KeyPress " + std::to_string(in.code);
            break;
        }
        case PlayerInput::Kind::Next:
            text = "next";
            break;
        case PlayerInput::Kind::Menu:
            text = "menu " + in.menu;
            break;
    }
    if (line(text, played_, played_)) lastInput_ = lines_.size() - 1;
}

void Recording::levelOffered(const std::string& name) {
    if (finished_) return;
    if (writePending()) line("set " + name + ".Enabled True", played_, played_);
}

void Recording::checks() {
    lastLevel_ = game_.txtLevel.Text.str();
    lastLives_ = game_.txtlives.Text.str();
    line("expect txtLevel.Text " + QuoteText(lastLevel_), played_, played_);
    line("expect txtScore.Text " + QuoteText(game_.txtScore.Text.str()), played_, played_);
    line("expect txtlives.Text " + QuoteText(lastLives_), played_, played_);
    line("expect hash " + script::HashText(StateHash(game_)), played_, played_);
}

void Recording::entered() {
    if (finished_) return;
    if (game_.txtLevel.Text.str() == lastLevel_ && game_.txtlives.Text.str() == lastLives_) return;
    if (!writePending()) return;
    checks();
    if (!finished_) flush(false);
}

// Back at game time `at`: every line that began after it goes, and so does a
// wait or a stall that began at it; a wait across it is cut there. (A stall
// cannot be cut: a rewind never lands inside one.)
void Recording::rewound(std::int64_t at) {
    if (finished_) return;
    lastInput_.reset();
    std::size_t keep = lines_.size();
    std::int64_t cutWait = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const bool moves = l.end > l.start;
        if (l.start > at || (moves && l.start == at)) {
            keep = i;
            break;
        }
        if (moves && l.end > at) {
            keep = i;
            cutWait = l.stall ? -1 : at - l.start;
            break;
        }
    }
    if (keep < lines_.size()) {
        const std::string all = text_ + buffer_;
        const std::int64_t start = lines_[keep].start;
        text_ = all.substr(0, lines_[keep].offset);
        buffer_.clear();
        lines_.resize(keep);
        played_ = start;
        if (cutWait > 0) {
            line("wait " + std::to_string(cutWait), start, start + cutWait);
            played_ = start + cutWait;
        }
    }
    played_ = std::min(played_, at);
    pendingWait_ = at - played_;
    // The checks follow the game as it stands now.
    lastLevel_ = game_.txtLevel.Text.str();
    lastLives_ = game_.txtlives.Text.str();
}

std::string Recording::soFar(bool withoutLastInput) const {
    if (withoutLastInput && lastInput_ && !finished_) return (text_ + buffer_).substr(0, lines_[*lastInput_].offset);
    std::string out = text_ + buffer_;
    for (std::int64_t left = finished_ ? 0 : pendingWait_; left > 0;) {
        const std::int64_t ms = std::min(left, script::kLongestWaitMs);
        out += "wait " + std::to_string(ms) + "\n";
        left -= ms;
    }
    return out;
}

void Recording::checkNow() {
    if (finished_ || !writePending()) return;
    checks();
    if (!finished_) flush(false);
}

void Recording::finish() {
    if (finished_) return;
    // The end goes into the room kept for it.
    ending_ = true;
    writePending();
    line("# the end", played_, played_);
    checks();
    finished_ = true;
    flush(true);
}

}  // namespace brisko::shell
