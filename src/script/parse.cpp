// Parsing script lines: words, commands and their arguments.
#include <algorithm>
#include <cctype>
#include <limits>
#include <map>

#include "files/files.h"
#include "script/script.h"
#include "script/words.h"

namespace brisko::script {

namespace {

using files::Excerpt;

// The target of set/expect/print: OBJ.PROP, field NAME, focus or msgbox.
// Returns the number of tokens it took, or an error.
std::optional<std::string> ParseTarget(const std::vector<Token>& tokens, std::size_t at, Command& c,
                                       std::size_t& used) {
    // A quoted token is never a target. The message says "check" for both expect and print.
    if (at >= tokens.size() || tokens[at].quoted)
        return "missing what to " + std::string(c.op == Op::Set ? "set" : "check");
    const std::string& w = tokens[at].text;
    // field NAME takes two tokens; every other target takes one.
    if (w == "field") {
        if (at + 1 >= tokens.size() || tokens[at + 1].quoted) return std::string("missing field name");
        c.target = TargetKind::Field;
        c.name = tokens[at + 1].text;
        used = 2;
        return std::nullopt;
    }
    // The one-word targets are tested before the dot split, so focus, msgbox and hash are never
    // read as object names.
    static constexpr std::pair<const char*, TargetKind> kOneWord[] = {
        {"focus", TargetKind::Focus}, {"msgbox", TargetKind::MsgBox}, {"hash", TargetKind::Hash}};
    for (const auto& [word, kind] : kOneWord) {
        if (w != word) continue;
        c.target = kind;
        used = 1;
        return std::nullopt;
    }
    // The last dot does the splitting, so "a.b.c" gives object "a.b" and property "c". A leading
    // or trailing dot, as in ".x" or "x.", is turned down.
    const auto dot = w.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == w.size())
        return "expected OBJECT.PROPERTY, field NAME, focus, msgbox or hash, got " + Q(w);
    c.target = TargetKind::Property;
    c.name = w.substr(0, dot);
    c.property = w.substr(dot + 1);
    used = 1;
    return std::nullopt;
}

// Exactly 16 hex digits in either case; Holds lowercases the expected text before comparing it
// with HashText.
bool HexHash(const Token& t) {
    return !t.quoted && t.text.size() == 16 && std::all_of(t.text.begin(), t.text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
    });
}

}  // namespace

bool GameKey(std::int16_t code) {
    switch (code) {
        case key::kRight:
        case key::kLeft:
        case key::kUp:
        case key::kDown:
        case key::kDown2:
        case key::kJump:
        case key::kThrow:
        case key::kEsc:
        case key::kPause:
        case key::kPause2:
        case key::kEnter:
            return true;
        default:
            return false;
    }
}

// Always 16 lowercase digits, zero-padded and filled from the right four bits at a time. For
// example, 0x2a gives "000000000000002a".
std::string HashText(std::uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<std::size_t>(i)] = digits[hash & 15];
    return s;
}

// Escapes only the quote and the backslash, the two escapes Tokenize accepts, so the output
// tokenizes back to the same text.
std::string QuoteText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Tokens are appended to out, and `before` marks where this line's tokens begin, so "begins the
// line" means no token yet from this call. On an error, tokens already appended stay in out.
// Space, tab and CR separate words, so CRLF line ends need no special handling.
std::optional<std::string> Tokenize(const std::string& line, std::vector<Token>& out) {
    const std::size_t before = out.size();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A quoted token may be empty: "" gives an empty token with quoted set.
        if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    if (i >= n) return std::string("unfinished escape at the end of the line");
                    const char e = line[i++];
                    if (e != '"' && e != '\\') return "unknown escape \\" + std::string(1, e);
                    t.text += e;
                } else {
                    t.text += d;
                }
            }
            if (!closed) return std::string("unterminated string");
            out.push_back(std::move(t));
            continue;
        }
        // A '#' that begins the line, or stands alone as a word, begins a
        // comment; otherwise it is part of a word (key #27, and key #-1,
        // which is no key).
        if (c == '#' &&
            (out.size() == before || i + 1 == n || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '\r'))
            break;
        // A bare word runs to the next space, tab or CR, so "key #27" gives the two tokens "key"
        // and "#27".
        Token t;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') return std::string("a quote inside a word");
            t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return std::nullopt;
}

// Any single character, quoted or not, stands for its own byte value: "a" gives 97, and a quoted
// "#" gives 35 because the comment rule never applies inside quotes.
std::optional<std::int16_t> KeyCode(const Token& t) {
    if (t.quoted) {
        if (t.text.size() == 1) return static_cast<std::int16_t>(static_cast<unsigned char>(t.text[0]));
        return std::nullopt;
    }
    const std::string& s = t.text;
    if (s.size() == 1) return static_cast<std::int16_t>(static_cast<unsigned char>(s[0]));
    // After the range test, the all-digits test also turns down a sign such as "#+5", whatever
    // Integer makes of it. A bare "#" never reaches here because single characters are handled
    // above.
    if (s.size() > 1 && s[0] == '#') {
        Token digits{s.substr(1), false};
        auto v = Integer(digits, 0, 32767);
        if (!v || !std::all_of(digits.text.begin(), digits.text.end(),
                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        return static_cast<std::int16_t>(*v);
    }
    // Names are looked up after Lower, so "ESC" and "Escape" both work. Single letters were
    // already taken as characters, so this map only ever sees longer words.
    static const std::map<std::string, std::int16_t> names = {
        {"space", key::kThrow},  {"esc", key::kEsc}, {"escape", key::kEsc}, {"enter", key::kEnter},
        {"return", key::kEnter}, {"tab", '\t'},      {"backspace", '\b'}};
    auto it = names.find(Lower(s));
    if (it == names.end()) return std::nullopt;
    return it->second;
}

namespace {

using Tokens = std::vector<Token>;
// Reads the arguments of one command into `c`: nothing, or what is wrong.
using Error = std::optional<std::string>;

// tokens includes the command word itself, hence want + 1.
Error ArgCount(const Tokens& tokens, std::size_t want) {
    if (tokens.size() == want + 1) return std::nullopt;
    return tokens[0].text + " takes " + std::to_string(want) + (want == 1 ? " argument" : " arguments") + ", got " +
           std::to_string(tokens.size() - 1);
}

Error ParseKey(const Tokens& tokens, Command& c) {
    if (auto err = ArgCount(tokens, 1)) return err;
    auto k = KeyCode(tokens[1]);
    if (!k) return "unknown key " + Q(tokens[1].text);
    c.key = *k;
    return std::nullopt;
}

Error ParseMenu(const Tokens& tokens, Command& c) {
    if (auto err = ArgCount(tokens, 1)) return err;
    c.name = tokens[1].text;
    return std::nullopt;
}

// wait MS, ticks N and stall MS.
Error ParseTime(const Tokens& tokens, Command& c) {
    // The loose bound first separates "not a whole number" from "too long". It is also small
    // enough that multiplying a tick count by 50 cannot overflow.
    if (auto err = ArgCount(tokens, 1)) return err;
    const std::string& w = tokens[0].text;
    const bool ticks = w == "ticks";
    if (!Integer(tokens[1], 0, std::numeric_limits<std::int64_t>::max() / 100))
        return w + " needs a whole number of " + (ticks ? "ticks" : "milliseconds") + ", got " + Q(tokens[1].text);
    // Nobody plays an hour without touching a key: a longer time in one
    // line is a broken file, not a game.
    auto v = Integer(tokens[1], 0, ticks ? kLongestWaitMs / 50 : kLongestWaitMs);
    if (!v) return w + " " + Excerpt(tokens[1].text) + (ticks ? " ticks" : " ms") + " is longer than an hour";
    // One tick is 50 ms, so "ticks 20" gives 1000 ms.
    c.ms = ticks ? *v * 50 : *v;
    return std::nullopt;
}

// Versions from 1 up to kReplayVersion are accepted, so older replays still read. Nothing goes
// into the Command; the check is the whole effect.
Error ParseFormat(const Tokens& tokens, Command&) {
    if (auto err = ArgCount(tokens, 2)) return err;
    if (tokens[1].quoted || tokens[1].text != kReplayFormat)
        return "unknown format " + Q(tokens[1].text) + " (this program reads " + kReplayFormat + ")";
    auto v = Integer(tokens[2], 1, 1000000);
    if (!v) return "format " + std::string(kReplayFormat) + " needs a version number, got " + Q(tokens[2].text);
    if (*v > kReplayVersion)
        return "this replay was recorded by a later Brisko (" + std::string(kReplayFormat) + " version " +
               Excerpt(tokens[2].text) + "); this one plays version " + std::to_string(kReplayVersion);
    return std::nullopt;
}

// set, expect and print: a target, then its value(s).
Error ParseSetExpect(const Tokens& tokens, Command& c) {
    std::size_t used = 0;
    if (auto err = ParseTarget(tokens, 1, c, used)) return err;
    // Every token after the target becomes an argument, quoted or not.
    c.args.assign(tokens.begin() + static_cast<std::ptrdiff_t>(1 + used), tokens.end());
    // print takes nothing, a msgbox check takes a caption and a text, and anything else takes one
    // value. Setting focus, msgbox or hash is turned down before the count is checked.
    const std::size_t want = c.op == Op::Print ? 0 : c.target == TargetKind::MsgBox ? 2 : 1;
    if (c.op == Op::Set &&
        (c.target == TargetKind::Focus || c.target == TargetKind::MsgBox || c.target == TargetKind::Hash))
        return std::string("only objects and fields can be set");
    if (c.args.size() != want)
        return tokens[0].text + " " + Excerpt(tokens[1].text) + " needs " +
               (want == 0   ? std::string("nothing after it")
                : want == 1 ? std::string("one value")
                            : std::string("a caption and a text")) +
               ", got " + std::to_string(c.args.size());
    // The hex form is checked only for expect; print hash has no value to check.
    if (c.op == Op::Expect && c.target == TargetKind::Hash && !HexHash(c.args[0]))
        return "a state hash is 16 hex digits, got " + Q(c.args[0].text);
    return std::nullopt;
}

// call takes any number of arguments after the procedure name, quoted ones included.
Error ParseCall(const Tokens& tokens, Command& c) {
    if (tokens.size() < 2 || tokens[1].quoted) return std::string("call needs a procedure name");
    c.name = tokens[1].text;
    c.args.assign(tokens.begin() + 2, tokens.end());
    return std::nullopt;
}

Error ParseNothing(const Tokens& tokens, Command&) { return ArgCount(tokens, 0); }

// Every command: its word, what it is, and how its arguments are read.
struct CommandRow {
    const char* word;
    Op op;
    Error (*parse)(const Tokens&, Command&);
};
// wait and ticks share Op::Wait; ParseTime tells them apart by the word in tokens[0].
constexpr CommandRow kCommands[] = {
    {"next", Op::Next, ParseNothing},    {"dump", Op::Dump, ParseNothing},  {"key", Op::Key, ParseKey},
    {"menu", Op::Menu, ParseMenu},       {"wait", Op::Wait, ParseTime},     {"ticks", Op::Wait, ParseTime},
    {"stall", Op::Stall, ParseTime},     {"format", Op::Format, ParseFormat}, {"set", Op::Set, ParseSetExpect},
    {"expect", Op::Expect, ParseSetExpect}, {"print", Op::Print, ParseSetExpect}, {"call", Op::Call, ParseCall},
};

}  // namespace

// A blank or comment-only line comes back with no command and an empty error, and LineReader skips
// it.
ParsedLine ParseLine(const std::string& text, int line) {
    ParsedLine p;
    p.line = line;
    std::vector<Token> tokens;
    if (auto err = Tokenize(text, tokens)) {
        p.error = *err;
        return p;
    }
    if (tokens.empty()) return p;
    if (tokens[0].quoted) {
        p.error = "a line starts with a command, not a string";
        return p;
    }
    const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandRow& r) { return tokens[0].text == r.word; });
    if (row == std::end(kCommands)) {
        p.error = "unknown command " + Q(tokens[0].text);
        return p;
    }
    Command c;
    c.line = line;
    c.op = row->op;
    if (auto err = row->parse(tokens, c)) {
        p.error = *err;
        return p;
    }
    p.command = std::move(c);
    return p;
}

// rest_ is a view, so the text given to the reader must outlive it. n_ counts every physical line,
// blank ones included, so reported numbers match the file. A line over kLongestLine is reported
// without being parsed.
bool LineReader::next(ParsedLine& out) {
    while (!rest_.empty()) {
        const auto end = rest_.find('\n');
        const std::string_view l = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        ++n_;
        ParsedLine p;
        tooLong_ = l.size() > kLongestLine;
        if (tooLong_) {
            p.line = n_;
            p.error = "the line is longer than " + std::to_string(kLongestLine) + " characters: \"" + Excerpt(l) + "\"";
        } else {
            p = ParseLine(std::string(l), n_);
        }
        // The format line says how to read the rest: it comes first.
        if (p.command && p.command->op == Op::Format && !first_) {
            p.command.reset();
            p.error = "the format line must be the first line";
        }
        if (p.command || !p.error.empty()) {
            first_ = false;
            out = std::move(p);
            return true;
        }
    }
    return false;
}

// Error lines are kept alongside the commands, in file order.
std::vector<ParsedLine> ParseScript(const std::string& text) {
    std::vector<ParsedLine> lines;
    LineReader reader(text);
    ParsedLine p;
    while (reader.next(p)) lines.push_back(std::move(p));
    return lines;
}

}  // namespace brisko::script
