// Script files and recorded games: reading them within their bounds, and
// checking that a file is a replay a player may watch.
#include <algorithm>

#include "files/files.h"
#include "script/script.h"
#include "script/words.h"

namespace brisko::script {

using files::Excerpt;

namespace {

std::string HoursText(std::int64_t ms) {
    const std::int64_t hours = ms / kLongestWaitMs;
    return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
}

}  // namespace

ScriptText ReadScriptText(const std::string& path) {
    ScriptText s;
    const std::string name = files::FileName(path);
    files::ReadResult r = files::ReadFile(path, kLargestScriptBytes);
    if (!r.ok()) {
        s.error = name + ": " + files::Describe(r, kLargestScriptBytes);
        return s;
    }
    if (r.text.empty()) {
        s.error = name + ": the file is empty";
        return s;
    }
    // Every line is looked at before anything plays: its length, and the
    // game time the waits and stalls add up to.
    LineReader reader(r.text);
    ParsedLine p;
    bool command = false;
    std::int64_t played = 0;
    while (reader.next(p)) {
        if (reader.tooLong()) {
            s.error = name + ":" + std::to_string(p.line) + ": " + p.error;
            return s;
        }
        command = true;  // a command, or a line that tries to be one
        if (!p.command) continue;
        if (p.command->op != Op::Wait && p.command->op != Op::Stall) continue;
        played += p.command->ms;
        if (played > kLongestPlayMs) {
            s.error = name + ":" + std::to_string(p.line) + ": the waits and stalls come to more than " +
                      HoursText(kLongestPlayMs) + " of play, more than a script may hold";
            return s;
        }
    }
    if (!command) {
        s.error = name + ": no command in the file";
        return s;
    }
    s.text = std::move(r.text);
    return s;
}

std::optional<std::vector<ParsedLine>> ReadScript(const std::string& path, std::string* why) {
    ScriptText s = ReadScriptText(path);
    if (!s.error.empty()) {
        if (why) *why = s.error;
        return std::nullopt;
    }
    return ParseScript(s.text);
}

std::string CannotRead(const std::string& path, const std::string& why) {
    return why.empty() ? files::FileName(path) + ": error: cannot open the script" : "error: " + why;
}

std::optional<std::string> ReplayCheck::line(const ParsedLine& l) {
    if (first_) {
        first_ = false;
        if (!l.command || l.command->op != Op::Format) {
            // A later version's format line is refused with its own reason.
            if (l.error.find("later Brisko") != std::string::npos) return std::to_string(l.line) + ": " + l.error;
            return std::string("1: not a Brisko replay (a replay starts with \"format ") + kReplayFormat + " " +
                   std::to_string(kReplayVersion) + "\")";
        }
    }
    last_ = l.line;
    if (!l.error.empty()) return std::to_string(l.line) + ": " + l.error;
    const Command& c = *l.command;
    if (c.op != Op::Format) holds_ = true;
    switch (c.op) {
        case Op::Wait:
        case Op::Stall:
            played_ += c.ms;
            if (played_ > kLongestPlayMs)
                return std::to_string(l.line) + ": the waits and stalls come to more than " +
                       HoursText(kLongestPlayMs) + " of play, more than a replay may hold";
            break;
        case Op::Format:
        case Op::Next:
        case Op::Menu:
        case Op::Expect:
            break;
        case Op::Key:
            if (!GameKey(c.key))
                return std::to_string(l.line) + ": the game has no use for the key #" + std::to_string(c.key);
            break;
        case Op::Call:
            // A key that went where the focus was before the ticks it
            // waited for: the handler it reached, with a game key.
            if (c.name == "cmdgo_Click" && c.args.empty()) break;
            if (c.name == "clicker_KeyPress" && c.args.size() == 1) {
                const auto k = Integer(c.args[0], 0, 32767);
                if (k && GameKey(static_cast<std::int16_t>(*k))) break;
                return std::to_string(l.line) + ": the game has no use for the key #" + Excerpt(c.args[0].text);
            }
            [[fallthrough]];
        case Op::Set:
            // The levels a player had reached in earlier runs, offered in
            // Jump to Level from the start.
            if (c.op == Op::Set && c.target == TargetKind::Property && c.name.rfind("mnuLevel(", 0) == 0 &&
                c.property == "Enabled" && c.args.size() == 1 && c.args[0].text == "True")
                break;
            [[fallthrough]];
        case Op::Print:
        case Op::Dump:
            return std::to_string(l.line) + ": a replay holds only inputs and checks, not '" +
                   std::string(c.op == Op::Set     ? "set"
                               : c.op == Op::Call  ? "call"
                               : c.op == Op::Print ? "print"
                                                   : "dump") +
                   "'";
    }
    return std::nullopt;
}

std::optional<std::string> ReplayCheck::end(bool complete) {
    if (first_)
        return std::string("1: not a Brisko replay (a replay starts with \"format ") + kReplayFormat + " " +
               std::to_string(kReplayVersion) + "\")";
    if (!complete) return std::to_string(last_) + ": the file is cut off in the middle of a line";
    // Like an empty file: a format line alone has nothing to play or check.
    if (!holds_) return std::to_string(last_) + ": the replay holds nothing but its format line";
    return std::nullopt;
}

std::optional<std::string> CheckReplay(const std::vector<ParsedLine>& lines, bool complete) {
    ReplayCheck check;
    for (const ParsedLine& l : lines)
        if (auto why = check.line(l)) return why;
    return check.end(complete);
}

bool DeclaresReplay(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string l(text.substr(0, std::min(end, kLongestLine + 1)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::vector<Token> tokens;
        if (Tokenize(l, tokens)) return false;
        if (tokens.empty()) continue;  // blank or a comment
        return !tokens[0].quoted && tokens[0].text == "format";
    }
    return false;
}

ReplayFile ReadReplay(const std::string& path) {
    ReplayFile r;
    ScriptText s = ReadScriptText(path);
    if (!s.error.empty()) {
        r.error = std::move(s.error);
        return r;
    }
    ReplayCheck check;
    LineReader reader(s.text);
    ParsedLine p;
    std::optional<std::string> why;
    while (!why && reader.next(p)) why = check.line(p);
    if (!why) why = check.end(s.text.back() == '\n');
    if (why) {
        r.error = files::FileName(path) + ":" + *why;
        return r;
    }
    r.text = std::move(s.text);
    return r;
}

}  // namespace brisko::script
