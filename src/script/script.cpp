/*
 * Reads, checks and plays text scripts that drive the game window frmBrisko one line at a time.
 * Tokenize splits a line into words and quoted strings, and ParseLine turns those tokens into one
 * Command or an error text. LineReader walks a whole text, passes over blank and comment lines,
 * and allows the format line only in first place. A Runner sends each Command to a Driver
 * (HeadlessDriver runs the game on a forms::HeadlessHost), counts passed checks and failures, and
 * writes messages as FILE:LINE: text. ReadScriptText looks over a whole file before anything
 * plays, and ReplayCheck further limits a replay to a format line, inputs and checks.
 */
#include "script/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <type_traits>

#include "forms/numbers.h"
#include "game/state_dump.h"
#include "files/files.h"

namespace brisko::script {

namespace {

using files::Excerpt;

// A word of a script quoted in a message: escaped, and cut short.
std::string Q(const std::string& s) { return "'" + Excerpt(s) + "'"; }

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A whole token that is a decimal number (sign, digits, optional fraction).
std::optional<double> Number(const Token& t) {
    // A quoted token is never a number, so "5" stays a text. The empty test comes before s[0] is
    // read.
    if (t.quoted || t.text.empty()) return std::nullopt;
    const std::string& s = t.text;
    // One leading sign is skipped for the character check. The loop then takes digits and at most
    // one dot, so "1.2.3" fails on its second dot, and "-" or "." fail because they hold no digit.
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, dot = false;
    for (std::size_t k = i; k < s.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(s[k]))) {
            digits = true;
        } else if (s[k] == '.' && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double v = 0;
    // ReadDecimal gets the text with a leading '+' removed but any '-' kept, so "+7" is read as
    // "7" and "-3.5" as -3.5. Anything ReadDecimal refuses is no number.
    if (forms::ReadDecimal(std::string_view(s).substr(s[0] == '+' ? 1 : 0), v) != forms::ReadResult::Ok)
        return std::nullopt;
    return v;
}

// Gives a number that is whole and lies in [lo, hi], both ends included: "3.0" gives 3, while
// "3.5" or a value below lo gives nothing. The range is tested on the double before the cast, so
// the cast only sees values in range.
std::optional<std::int64_t> Integer(const Token& t, std::int64_t lo, std::int64_t hi) {
    auto v = Number(t);
    if (!v || std::floor(*v) != *v || *v < static_cast<double>(lo) || *v > static_cast<double>(hi)) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

// Reads true or false in any case, so "TRUE" and "False" both work. A quoted "true" is a text, not
// a boolean.
std::optional<bool> Boolean(const Token& t) {
    if (t.quoted) return std::nullopt;
    const std::string l = Lower(t.text);
    if (l == "true") return true;
    if (l == "false") return false;
    return std::nullopt;
}

// Spells a boolean with the same words Boolean reads back, so a printed value can be pasted into a
// script.
std::string BoolText(bool b) { return b ? "True" : "False"; }

// The target of set/expect/print: OBJ.PROP, field NAME, focus or msgbox.
// Returns the number of tokens it took, or an error.
std::optional<std::string> ParseTarget(const std::vector<Token>& tokens, std::size_t at, Command& c,
                                       std::size_t& used) {
    // A quoted word cannot name a target. The message says "set" for set and "check" for both
    // expect and print.
    if (at >= tokens.size() || tokens[at].quoted)
        return "missing what to " + std::string(c.op == Op::Set ? "set" : "check");
    const std::string& w = tokens[at].text;
    // field uses two tokens, taking the next unquoted one as its name. Whether the field exists is
    // only looked up when the line runs.
    if (w == "field") {
        if (at + 1 >= tokens.size() || tokens[at + 1].quoted) return std::string("missing field name");
        c.target = TargetKind::Field;
        c.name = tokens[at + 1].text;
        used = 2;
        return std::nullopt;
    }
    // These single words are tested before the dot form, so a bare word that matches one of them
    // never reaches the OBJECT.PROPERTY split.
    static constexpr std::pair<const char*, TargetKind> kOneWord[] = {
        {"focus", TargetKind::Focus}, {"msgbox", TargetKind::MsgBox}, {"hash", TargetKind::Hash}};
    for (const auto& [word, kind] : kOneWord) {
        if (w != word) continue;
        c.target = kind;
        used = 1;
        return std::nullopt;
    }
    // The last dot splits object from property: "a.b.c" gives object "a.b" and property "c", and
    // "mnuLevel(3).Enabled" gives object "mnuLevel(3)". A dot in first or last place would leave
    // one side empty, so it is refused.
    const auto dot = w.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == w.size())
        return "expected OBJECT.PROPERTY, field NAME, focus, msgbox or hash, got " + Q(w);
    c.target = TargetKind::Property;
    c.name = w.substr(0, dot);
    c.property = w.substr(dot + 1);
    used = 1;
    return std::nullopt;
}

// A state hash as an expect line writes it: exactly 16 hex digits in either case, unquoted.
// HashText writes the same width in lower case.
bool HexHash(const Token& t) {
    return !t.quoted && t.text.size() == 16 && std::all_of(t.text.begin(), t.text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
    });
}

}  // namespace

// The key codes that ReplayCheck accepts as game input. A key line or clicker_KeyPress call with
// any other code is refused in a replay.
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

// Writes all 64 bits as 16 lowercase hex digits padded with zeros. The loop fills from the last
// place and takes the low four bits each time, so 0x1f becomes 000000000000001f.
std::string HashText(std::uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<std::size_t>(i)] = digits[hash & 15];
    return s;
}

// Wraps a text in double quotes and puts a backslash before each quote or backslash, the two
// escapes Tokenize reads back. The text a"b becomes "a\"b".
std::string QuoteText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Appends the tokens of one line to out and returns an error text, or nothing on success. Spaces,
// tabs and carriage returns separate words. A double-quoted string becomes one token with quoted
// set. On an error, the tokens already pushed stay in out.
std::optional<std::string> Tokenize(const std::string& line, std::vector<Token>& out) {
    // before marks where this line's tokens start, so the comment test below can tell whether a
    // '#' is the line's first word even when out already held tokens.
    const std::size_t before = out.size();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A quote opens a string wherever it starts, and its closing quote ends the token, so "a"b
        // yields the string a and then the word b.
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
                // After a backslash the next character is kept as it stands. A backslash as the
                // line's last character, or before anything but a quote or backslash, is an error.
                if (d == '\\') {
                    if (i >= n) return std::string("unfinished escape at the end of the line");
                    const char e = line[i++];
                    if (e != '"' && e != '\\') return "unknown escape \\" + std::string(1, e);
                    t.text += e;
                } else {
                    t.text += d;
                }
            }
            // The line ran out before a closing quote.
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
        Token t;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            // A quote inside a word is refused rather than starting a string, so key"a" is an
            // error and needs a space before the quote.
            if (line[i] == '"') return std::string("a quote inside a word");
            t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return std::nullopt;
}

// Reads a key. A single character, quoted or not, gives its byte value, so "a" or a gives 97. #N
// gives code N from 0 to 32767. Any other word is looked up in the table of names below, in any
// case.
std::optional<std::int16_t> KeyCode(const Token& t) {
    if (t.quoted) {
        if (t.text.size() == 1) return static_cast<std::int16_t>(static_cast<unsigned char>(t.text[0]));
        return std::nullopt;
    }
    const std::string& s = t.text;
    if (s.size() == 1) return static_cast<std::int16_t>(static_cast<unsigned char>(s[0]));
    // After '#' only plain digits are allowed. "#27" gives 27 and "#-1" fails the range test.
    // "#+5" and "#5.0" pass Integer but fail the digit test.
    if (s.size() > 1 && s[0] == '#') {
        Token digits{s.substr(1), false};
        auto v = Integer(digits, 0, 32767);
        if (!v || !std::all_of(digits.text.begin(), digits.text.end(),
                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        return static_cast<std::int16_t>(*v);
    }
    // Names are matched after Lower. space maps to key::kThrow, esc or escape to key::kEsc, and
    // enter or return to key::kEnter. tab and backspace get their character codes.
    static const std::map<std::string, std::int16_t> names = {
        {"space", key::kThrow},  {"esc", key::kEsc}, {"escape", key::kEsc}, {"enter", key::kEnter},
        {"return", key::kEnter}, {"tab", '\t'},      {"backspace", '\b'}};
    auto it = names.find(Lower(s));
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// Turns one line into a ParsedLine. A blank or comment line gives neither a command nor an error,
// an unreadable line gives an error text, and any other line gives one Command. Each command word
// checks its own argument count and value forms here. Names of menus, fields, objects and
// procedures are only looked up when the line runs.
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
    Command c;
    c.line = line;
    const std::string& w = tokens[0].text;
    // Compares the number of words after the command word with want, and fills p.error with both
    // counts when they differ.
    auto argc = [&](std::size_t want) -> bool {
        if (tokens.size() == want + 1) return true;
        p.error = w + " takes " + std::to_string(want) + (want == 1 ? " argument" : " arguments") + ", got " +
                  std::to_string(tokens.size() - 1);
        return false;
    };
    if (w == "next") {
        if (!argc(0)) return p;
        c.op = Op::Next;
    } else if (w == "dump") {
        if (!argc(0)) return p;
        c.op = Op::Dump;
    } else if (w == "key") {
        if (!argc(1)) return p;
        auto k = KeyCode(tokens[1]);
        if (!k) {
            p.error = "unknown key " + Q(tokens[1].text);
            return p;
        }
        c.op = Op::Key;
        c.key = *k;
    } else if (w == "menu") {
        if (!argc(1)) return p;
        c.op = Op::Menu;
        c.name = tokens[1].text;
    } else if (w == "wait" || w == "ticks" || w == "stall") {
        if (!argc(1)) return p;
        const bool ticks = w == "ticks";
        // A first, wide check keeps a word that is no whole number, such as "1.5", "x" or "-3",
        // apart from a number that is only too large, so each gets its own message.
        if (!Integer(tokens[1], 0, std::numeric_limits<std::int64_t>::max() / 100)) {
            p.error =
                w + " needs a whole number of " + (ticks ? "ticks" : "milliseconds") + ", got " + Q(tokens[1].text);
            return p;
        }
        // Nobody plays an hour without touching a key: a longer time in one
        // line is a broken file, not a game.
        auto v = Integer(tokens[1], 0, ticks ? kLongestWaitMs / 50 : kLongestWaitMs);
        if (!v) {
            p.error = w + " " + Excerpt(tokens[1].text) + (ticks ? " ticks" : " ms") + " is longer than an hour";
            return p;
        }
        c.op = w == "stall" ? Op::Stall : Op::Wait;
        // A tick counts as 50 ms, so "ticks 3" waits 150 ms. The bound of kLongestWaitMs / 50
        // ticks above keeps that product within kLongestWaitMs. wait and ticks both become Wait,
        // and stall becomes Stall.
        c.ms = ticks ? *v * 50 : *v;
    } else if (w == "format") {
        if (!argc(2)) return p;
        // The format word must be kReplayFormat unquoted. A quoted word is refused even when its
        // text matches.
        if (tokens[1].quoted || tokens[1].text != kReplayFormat) {
            p.error = "unknown format " + Q(tokens[1].text) + " (this program reads " + kReplayFormat + ")";
            return p;
        }
        auto v = Integer(tokens[2], 1, 1000000);
        if (!v) {
            p.error = "format " + std::string(kReplayFormat) + " needs a version number, got " + Q(tokens[2].text);
            return p;
        }
        // Any version from 1 up to kReplayVersion is accepted. A higher one is refused with a
        // message that holds the words "later Brisko", which ReplayCheck::line searches for so it
        // can pass this reason on.
        if (*v > kReplayVersion) {
            p.error = "this replay was recorded by a later Brisko (" + std::string(kReplayFormat) + " version " +
                      Excerpt(tokens[2].text) + "); this one plays version " + std::to_string(kReplayVersion);
            return p;
        }
        c.op = Op::Format;
    } else if (w == "set" || w == "expect" || w == "print") {
        c.op = w == "set" ? Op::Set : w == "expect" ? Op::Expect : Op::Print;
        std::size_t used = 0;
        if (auto err = ParseTarget(tokens, 1, c, used)) {
            p.error = *err;
            return p;
        }
        // The values are the tokens after the target: everything after one token for a plain
        // target, or after two for field NAME.
        c.args.assign(tokens.begin() + static_cast<std::ptrdiff_t>(1 + used), tokens.end());
        // print takes no value. expect on msgbox takes a caption and a text, and every other
        // target takes one value, so "expect msgbox Title Body" has two args.
        std::size_t want = c.op == Op::Print ? 0 : c.target == TargetKind::MsgBox ? 2 : 1;
        // focus, msgbox and hash can only be read. This test comes before the count, so "set focus
        // x" gets this reason rather than a count error.
        if (c.op == Op::Set &&
            (c.target == TargetKind::Focus || c.target == TargetKind::MsgBox || c.target == TargetKind::Hash)) {
            p.error = "only objects and fields can be set";
            return p;
        }
        if (c.args.size() != want) {
            p.error = w + " " + Excerpt(tokens[1].text) + " needs " +
                      (want == 0   ? std::string("nothing after it")
                       : want == 1 ? std::string("one value")
                                   : std::string("a caption and a text")) +
                      ", got " + std::to_string(c.args.size());
            return p;
        }
        // The form of an expected hash is checked now, so a bad one is a parse error on its line
        // rather than a failed check at run time.
        if (c.op == Op::Expect && c.target == TargetKind::Hash && !HexHash(c.args[0])) {
            p.error = "a state hash is 16 hex digits, got " + Q(c.args[0].text);
            return p;
        }
    } else if (w == "call") {
        // call takes a procedure name and any number of words after it. Their count and kinds are
        // checked against the procedure table only when the line runs.
        if (tokens.size() < 2 || tokens[1].quoted) {
            p.error = "call needs a procedure name";
            return p;
        }
        c.op = Op::Call;
        c.name = tokens[1].text;
        c.args.assign(tokens.begin() + 2, tokens.end());
    } else {
        p.error = "unknown command " + Q(w);
        return p;
    }
    p.command = std::move(c);
    return p;
}

// Yields the next line that holds a command or an error and returns true, or returns false once
// the text is used up. Blank and comment lines are passed over but still counted in n_, so line
// numbers match the file.
bool LineReader::next(ParsedLine& out) {
    while (!rest_.empty()) {
        const auto end = rest_.find('\n');
        const std::string_view l = rest_.substr(0, end);
        // Drops the line and its newline from rest_. A last line with no newline takes what
        // remains, so the loop ends.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        ++n_;
        ParsedLine p;
        // A line longer than kLongestLine is not tokenized. tooLong_ records this for the caller,
        // and the next call sets it again.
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
        // first_ falls only at the first line with content, so blank and comment lines may come
        // before the format line.
        if (p.command || !p.error.empty()) {
            first_ = false;
            out = std::move(p);
            return true;
        }
    }
    return false;
}

// Parses a whole text into the lines that hold a command or an error, in file order.
std::vector<ParsedLine> ParseScript(const std::string& text) {
    std::vector<ParsedLine> lines;
    LineReader reader(text);
    ParsedLine p;
    while (reader.next(p)) lines.push_back(std::move(p));
    return lines;
}

// ---- Drivers -----------------------------------------------------------------

void DeliverKey(frmBrisko& f, std::int16_t code) {
    // Asks the scene where the key goes and calls that route only when there is one. A key with no
    // route is dropped.
    if (const forms::KeyRoute route = f.scene.routeKey(code)) route();
}

void PressNext(frmBrisko& f) {
    // The NEXT button gets the focus before its click handler runs. A button with no handler only
    // takes the focus.
    f.cmdgo.SetFocus();
    if (f.cmdgo.onClick) f.cmdgo.onClick();
}

// game_ is built on *host_, so the host must exist first. Form_Load runs at once, so the driver
// starts with a loaded window.
HeadlessDriver::HeadlessDriver(bool recordCues)
    : host_(std::make_unique<forms::HeadlessHost>(recordCues)), game_(std::make_unique<frmBrisko>(*host_)) {
    game_->Form_Load();
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::next() { PressNext(*game_); }
void HeadlessDriver::key(std::int16_t code) { DeliverKey(*game_, code); }
void HeadlessDriver::menu(forms::MenuItem& item) { item.choose(); }
// wait moves the game clock forward by ms through advanceBy. stall asks the clock to catch up,
// through catchUpTo, to a time ms past now.
void HeadlessDriver::wait(std::int64_t ms) { game_->clock.advanceBy(ms); }
void HeadlessDriver::stall(std::int64_t ms) { game_->clock.catchUpTo(game_->clock.now() + ms); }
const forms::MessageBoxes& HeadlessDriver::boxes() const { return host_->boxes; }
std::int64_t HeadlessDriver::boxCount() const { return host_->boxCount; }
bool HeadlessDriver::quit() const { return host_->quit(); }
const std::vector<std::string>& HeadlessDriver::cues() const { return host_->cues; }

// ---- Runner -------------------------------------------------------------------

namespace {

// One entry of the call table. argc counts the words a call line must give. run calls the game
// method with the whole-number arguments and, when stringLast is set, with the last word as text.
// run returns a value only for methods that give one back, and the Runner prints it.
struct Procedure {
    int argc;
    bool stringLast;  // the last argument is a text (Switches' level)
    std::function<std::optional<i16>(frmBrisko&, const std::vector<i16>&, const std::string&)> run;
};

// The table is built once, on the first call, by an immediately run lambda. Each helper below
// wraps a member-function pointer of one shape into a Procedure with that argument count.
const std::map<std::string, Procedure>& Procedures() {
    using Args = const std::vector<i16>&;
    using Text = const std::string&;
    static const std::map<std::string, Procedure> table = [] {
        std::map<std::string, Procedure> t;
        // v0 to v3 wrap methods that return nothing and take 0 to 3 i16 arguments, read from a in
        // order. Their run result is empty, so nothing is printed.
        auto v0 = [&t](const char* name, void (frmBrisko::*m)()) {
            t[name] = {0, false, [m](frmBrisko& f, Args, Text) -> std::optional<i16> {
                           (f.*m)();
                           return std::nullopt;
                       }};
        };
        // f0 wraps a method with no arguments that returns an i16, and hands that value back so
        // the Runner prints it as NAME = value.
        auto f0 = [&t](const char* name, i16 (frmBrisko::*m)()) {
            t[name] = {0, false, [m](frmBrisko& f, Args, Text) -> std::optional<i16> { return (f.*m)(); }};
        };
        auto v1 = [&t](const char* name, void (frmBrisko::*m)(i16)) {
            t[name] = {1, false, [m](frmBrisko& f, Args a, Text) -> std::optional<i16> {
                           (f.*m)(a[0]);
                           return std::nullopt;
                       }};
        };
        auto v2 = [&t](const char* name, void (frmBrisko::*m)(i16, i16)) {
            t[name] = {2, false, [m](frmBrisko& f, Args a, Text) -> std::optional<i16> {
                           (f.*m)(a[0], a[1]);
                           return std::nullopt;
                       }};
        };
        auto v3 = [&t](const char* name, void (frmBrisko::*m)(i16, i16, i16)) {
            t[name] = {3, false, [m](frmBrisko& f, Args a, Text) -> std::optional<i16> {
                           (f.*m)(a[0], a[1], a[2]);
                           return std::nullopt;
                       }};
        };
        v0("Form_Load", &frmBrisko::Form_Load);
        v0("TimeOn", &frmBrisko::TimeOn);
        v0("TimeOff", &frmBrisko::TimeOff);
        v0("delay", &frmBrisko::delay);
        v0("hideall", &frmBrisko::hideall);
        v0("tmrdelay_Timer", &frmBrisko::tmrdelay_Timer);
        v0("cmdgo_Click", &frmBrisko::cmdgo_Click);
        v0("mnunew_Click", &frmBrisko::mnunew_Click);
        v0("mnuExit_Click", &frmBrisko::mnuExit_Click);
        v0("mnuDie_Click", &frmBrisko::mnuDie_Click);
        v1("mnuLevel_Click", &frmBrisko::mnuLevel_Click);
        v0("mnuIntro_Click", &frmBrisko::mnuIntro_Click);
        v0("mnuKeys_Click", &frmBrisko::mnuKeys_Click);
        v0("mnuEnemies_Click", &frmBrisko::mnuEnemies_Click);
        v0("mnuPuzzles_Click", &frmBrisko::mnuPuzzles_Click);
        v0("mnuCredits_Click", &frmBrisko::mnuCredits_Click);
        v1("clicker_KeyPress", &frmBrisko::clicker_KeyPress);
        v0("clicker_LostFocus", &frmBrisko::clicker_LostFocus);
        v0("tmrmove_Timer", &frmBrisko::tmrmove_Timer);
        v2("movebrisko", &frmBrisko::movebrisko);
        v0("Roundoff", &frmBrisko::Roundoff);
        v0("Death", &frmBrisko::Death);
        f0("ground", &frmBrisko::ground);
        f0("platground", &frmBrisko::platground);
        f0("up", &frmBrisko::up);
        f0("middle", &frmBrisko::middle);
        f0("leftside", &frmBrisko::leftside);
        f0("rightside", &frmBrisko::rightside);
        f0("ladcheck", &frmBrisko::ladcheck);
        f0("lladcheck", &frmBrisko::lladcheck);
        f0("uladcheck", &frmBrisko::uladcheck);
        f0("cladcheck", &frmBrisko::cladcheck);
        f0("clladcheck", &frmBrisko::clladcheck);
        f0("crladcheck", &frmBrisko::crladcheck);
        // acornready takes one argument and returns a value, a shape none of the helpers covers,
        // so its entry is written out here.
        t["acornready"] = {1, false,
                           [](frmBrisko& f, Args a, Text) -> std::optional<i16> { return f.acornready(a[0]); }};
        v3("moveacorns", &frmBrisko::moveacorns);
        v0("AcornSpin", &frmBrisko::AcornSpin);
        v1("AcornWallCheck", &frmBrisko::AcornWallCheck);
        v0("tmracorns_Timer", &frmBrisko::tmracorns_Timer);
        v0("tmrbunnys_Timer", &frmBrisko::tmrbunnys_Timer);
        v3("Movebunnys", &frmBrisko::Movebunnys);
        v2("bunnysTurn", &frmBrisko::bunnysTurn);
        v0("tmrbunnyz_Timer", &frmBrisko::tmrbunnyz_Timer);
        v3("MoveBunnyz", &frmBrisko::MoveBunnyz);
        v2("bunnyzTurn", &frmBrisko::bunnyzTurn);
        v0("EnemyCheck", &frmBrisko::EnemyCheck);
        v0("txtLevel_Change", &frmBrisko::txtLevel_Change);
        // Switches takes one number and, as its last word, a text that is passed unchanged as the
        // level.
        t["Switches"] = {2, true, [](frmBrisko& f, Args a, Text level) -> std::optional<i16> {
                             f.Switches(a[0], level);
                             return std::nullopt;
                         }};
        return t;
    }();
    return table;
}

// The writable and readable properties of one named thing of the window.
struct PropertyRef {
    // type says which get/set pair is filled. An empty setter marks a property that can be read
    // but not set.
    enum Type { Float, Bool, String } type = Float;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<std::string()> getString;
    std::function<void(const std::string&)> setString;
};

// FloatRef and StringRef default the setter to empty, for read-only properties. BoolRef always
// takes both.
PropertyRef FloatRef(std::function<float()> get, std::function<void(float)> set = {}) {
    PropertyRef r;
    r.type = PropertyRef::Float;
    r.getFloat = std::move(get);
    r.setFloat = std::move(set);
    return r;
}
PropertyRef BoolRef(std::function<bool()> get, std::function<void(bool)> set) {
    PropertyRef r;
    r.type = PropertyRef::Bool;
    r.getBool = std::move(get);
    r.setBool = std::move(set);
    return r;
}
PropertyRef StringRef(std::function<std::string()> get, std::function<void(const std::string&)> set = {}) {
    PropertyRef r;
    r.type = PropertyRef::String;
    r.getString = std::move(get);
    r.setString = std::move(set);
    return r;
}

// Looks up OBJECT.PROPERTY in a fixed order: scene objects, then timers by name, then menu items,
// then the window's own Width and Height. The first kind whose name matches decides, so a property
// that kind lacks is an error even if a later kind has it. On failure, why holds the message. The
// getters and setters hold raw pointers into the game, and setOrExpect uses them within the same
// command.
std::optional<PropertyRef> FindProperty(frmBrisko& f, const std::string& object, const std::string& prop,
                                        std::string& why) {
    // Scene objects offer Left, Top, Width and Height as numbers, Visible as a boolean, and
    // Caption and Text as strings, all writable.
    if (forms::SceneObject* o = f.scene.find(object)) {
        forms::FloatProp* fp = prop == "Left"     ? &o->Left
                               : prop == "Top"    ? &o->Top
                               : prop == "Width"  ? &o->Width
                               : prop == "Height" ? &o->Height
                                                  : nullptr;
        if (fp) return FloatRef([fp] { return fp->value(); }, [fp](float v) { *fp = v; });
        if (prop == "Visible")
            return BoolRef([o] { return static_cast<bool>(o->Visible); }, [o](bool v) { o->Visible = v; });
        if (prop == "Caption" || prop == "Text") {
            forms::StringProp* sp = prop == "Caption" ? &o->Caption : &o->Text;
            return StringRef([sp] { return sp->str(); }, [sp](const std::string& v) { *sp = v; });
        }
        why = "unknown property " + Q(prop) + " of " + object + " (Left, Top, Width, Height, Visible, Caption, Text)";
        return std::nullopt;
    }
    for (forms::Timer* t : f.clock.timers()) {
        if (t->name() != object) continue;
        if (prop == "Enabled") return BoolRef([t] { return t->Enabled(); }, [t](bool v) { t->setEnabled(v); });
        // Interval has no setter, so "set" on it reports that it cannot be set.
        if (prop == "Interval") return FloatRef([t] { return static_cast<float>(t->Interval()); });
        why = "unknown property " + Q(prop) + " of timer " + object + " (Enabled, Interval)";
        return std::nullopt;
    }
    if (forms::MenuItem* m = f.scene.findMenu(object)) {
        if (prop == "Enabled") return BoolRef([m] { return m->Enabled(); }, [m](bool v) { m->setEnabled(v); });
        // A menu item's Caption has no setter either.
        if (prop == "Caption") return StringRef([m] { return m->caption(); });
        why = "unknown property " + Q(prop) + " of menu item " + object + " (Enabled, Caption)";
        return std::nullopt;
    }
    // frmBrisko is reached only when no scene object, timer or menu item has that name.
    if (object == "frmBrisko" && (prop == "Width" || prop == "Height")) {
        float* p = prop == "Width" ? &f.Width : &f.Height;
        return FloatRef([p] { return *p; }, [p](float v) { *p = v; });
    }
    why = "unknown object " + Q(object);
    return std::nullopt;
}

// Searches StateFields by exact, case-sensitive name and returns a pointer to that i16 inside the
// game, or null.
i16* FindField(frmBrisko& f, const std::string& name) {
    for (auto& [n, p] : StateFields(f))
        if (n == name) return p;
    return nullptr;
}

}  // namespace

Runner::Runner(Driver& driver, std::ostream& out, std::string file) : d_(driver), out_(out), file_(std::move(file)) {}

// Writes FILE:LINE: message and counts a failure. Only the first failure's line and message are
// kept; later ones are only counted.
void Runner::fail(int line, const std::string& message) {
    out_ << file_ << ":" << line << ": " << message << "\n";
    if (result_.failed++ == 0) {
        firstFailureLine_ = line;
        firstFailure_ = message;
    }
}

// Errors, such as a bad line or an unknown name, count as failures too. Only the "error: " prefix
// tells them apart.
void Runner::error(int line, const std::string& message) { fail(line, "error: " + message); }

void Runner::runAll(const std::vector<ParsedLine>& lines) {
    for (const auto& l : lines) run(l);
}

// A line that failed to parse is reported as an error and not run, and a line with neither a
// command nor an error does nothing. An exception thrown while the command runs is reported on its
// line, and the next line still runs.
void Runner::run(const ParsedLine& l) {
    if (!l.error.empty()) {
        error(l.line, l.error);
        return;
    }
    if (!l.command) return;
    try {
        execute(*l.command);
    } catch (const std::exception& e) {
        error(l.line, e.what());
    }
}

void Runner::execute(const Command& c) {
    // Commands that would reach the game are refused once it has quit. format, dump, expect and
    // print still run, so a script can check the state left after File > Exit.
    const bool input = c.op == Op::Next || c.op == Op::Key || c.op == Op::Menu || c.op == Op::Wait ||
                       c.op == Op::Stall || c.op == Op::Call || c.op == Op::Set;
    if (input && d_.quit()) {
        error(c.line, "the game has ended (File > Exit); nothing reaches it any more");
        return;
    }
    frmBrisko& f = d_.game();
    switch (c.op) {
        case Op::Next:
            // NEXT can only be pressed while the button is visible. Pressing it while hidden is a
            // failed check, not an error.
            if (!f.cmdgo.Visible) {
                fail(c.line, "the NEXT button is not shown, so it cannot be pressed");
                return;
            }
            d_.next();
            return;
        case Op::Key:
            d_.key(c.key);
            return;
        case Op::Menu: {
            forms::MenuItem* m = f.scene.findMenu(c.name);
            if (!m) {
                error(c.line, "unknown menu item " + Q(c.name));
                return;
            }
            d_.menu(*m);
            return;
        }
        case Op::Wait:
            d_.wait(c.ms);
            return;
        case Op::Stall:
            d_.stall(c.ms);
            return;
        case Op::Format:
            return;
        case Op::Dump:
            out_ << StateDump(f);
            return;
        case Op::Call:
            callProcedure(c);
            return;
        case Op::Set:
        case Op::Expect:
        case Op::Print:
            setOrExpect(c);
            return;
    }
}

// Runs a named game method from the table. The word count must equal argc, and every argument
// except a text last one must be a whole number in the i16 range. A method that returns a value
// has it printed as FILE:LINE: NAME = value. For "call Switches 3 Level1", ints is {3} and text is
// "Level1".
void Runner::callProcedure(const Command& c) {
    const auto& table = Procedures();
    auto it = table.find(c.name);
    if (it == table.end()) {
        error(c.line, "unknown procedure " + Q(c.name));
        return;
    }
    const Procedure& p = it->second;
    if (static_cast<int>(c.args.size()) != p.argc) {
        error(c.line,
              c.name + " takes " + std::to_string(p.argc) + " argument(s), got " + std::to_string(c.args.size()));
        return;
    }
    std::vector<i16> ints;
    std::string text;
    for (std::size_t k = 0; k < c.args.size(); ++k) {
        if (p.stringLast && k + 1 == c.args.size()) {
            text = c.args[k].text;
            continue;
        }
        // An argument outside -32768..32767, or one that is not whole, is an error. All arguments
        // are read before the call, so the method never runs with only some of them.
        auto v = Integer(c.args[k], std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max());
        if (!v) {
            error(c.line, "argument " + std::to_string(k + 1) + " of " + c.name + " must be a whole number, got " +
                              Q(c.args[k].text));
            return;
        }
        ints.push_back(static_cast<i16>(*v));
    }
    auto r = p.run(d_.game(), ints, text);
    if (r) out_ << file_ << ":" << c.line << ": " << c.name << " = " << *r << "\n";
}

// Handles set, expect and print for every target. what names the target in messages. report prints
// the value for print, counts a pass for an equal expect, and otherwise fails with both values.
// Focus, msgbox, hash and field are handled in the switch; an object property goes on to
// FindProperty and apply below.
void Runner::setOrExpect(const Command& c) {
    frmBrisko& f = d_.game();
    const std::string what = c.target == TargetKind::Field    ? "field " + Excerpt(c.name)
                             : c.target == TargetKind::Focus  ? std::string("focus")
                             : c.target == TargetKind::MsgBox ? std::string("msgbox")
                             : c.target == TargetKind::Hash   ? std::string("hash")
                                                              : Excerpt(c.name + "." + c.property);
    // What the script expects, as a message shows it: escaped, and cut
    // short past what a line of the game ever holds.
    const auto wanted = [](const std::string& text) { return "\"" + Excerpt(text, 200) + "\""; };
    auto report = [&](const std::string& expected, const std::string& got, bool equal) {
        if (c.op == Op::Print) {
            out_ << file_ << ":" << c.line << ": " << what << " = " << got << "\n";
        } else if (equal) {
            ++result_.passed;
        } else {
            fail(c.line, "expected " + what + " " + expected + ", got " + got);
        }
    };

    switch (c.target) {
        case TargetKind::Focus: {
            const forms::SceneObject* o = f.scene.focus();
            const std::string got = o ? o->name() : "none";
            // For print, want is set to got so that report sees them equal. Only expect compares
            // against the script's word.
            const std::string want = c.op == Op::Expect ? c.args[0].text : got;
            report(Excerpt(want), got, want == got);
            return;
        }
        case TargetKind::MsgBox: {
            const auto& boxes = d_.boxes();
            // Only the last message box shown counts. With none, got is "no message box" and every
            // msgbox expect fails.
            const std::string got =
                boxes.empty() ? "no message box" : QuoteText(boxes.back().first) + " " + QuoteText(boxes.back().second);
            if (c.op == Op::Print) {
                report("", got, true);
                return;
            }
            const bool equal =
                !boxes.empty() && boxes.back().first == c.args[0].text && boxes.back().second == c.args[1].text;
            report(wanted(c.args[0].text) + " " + wanted(c.args[1].text), got, equal);
            return;
        }
        case TargetKind::Hash: {
            const std::string got = HashText(StateHash(f));
            if (c.op == Op::Print) {
                report("", got, true);
                return;
            }
            // The expected hash is lowered first, so upper-case hex digits in a script match the
            // lower-case text of HashText.
            const std::string want = Lower(c.args[0].text);
            report(Excerpt(want), got, want == got);
            return;
        }
        case TargetKind::Field: {
            i16* p = FindField(f, c.name);
            if (!p) {
                error(c.line, "unknown field " + Q(c.name));
                return;
            }
            if (c.op == Op::Print) {
                report("", std::to_string(*p), true);
                return;
            }
            // set and expect both need a whole number in the i16 range, so 40000 or 1.5 is an
            // error, not a failed check.
            auto v = Integer(c.args[0], std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max());
            if (!v) {
                error(c.line, what + " holds a whole number from -32768 to 32767, not " + Q(c.args[0].text));
                return;
            }
            if (c.op == Op::Set)
                *p = static_cast<i16>(*v);
            else
                report(std::to_string(*v), std::to_string(*p), *p == *v);
            return;
        }
        case TargetKind::Property:
            break;
    }

    std::string why;
    auto prop = FindProperty(f, c.name, c.property, why);
    if (!prop) {
        error(c.line, why);
        return;
    }
    // Prints, sets or checks one value: `parse` reads the command's value
    // (nothing when it is not of the property's kind), `show` writes one.
    auto apply = [&](const auto& get, const auto& set, auto parse, auto show, const std::string& kind) {
        if (c.op == Op::Print) {
            report("", show(get()), true);
            return;
        }
        // parse returns nothing for a value of the wrong kind, such as "yes" for a boolean
        // property. That is an error, not a failure.
        const auto want = parse(c.args[0]);
        if (!want) {
            error(c.line, what + " is " + kind + ", not " + Q(c.args[0].text));
            return;
        }
        if (c.op == Op::Set) {
            // An empty std::function setter marks a read-only property, such as a timer's
            // Interval.
            if (!set) {
                error(c.line, what + " cannot be set");
                return;
            }
            set(*want);
        } else {
            // The comparison is exact on the stored type. For a float property, the script's
            // number is narrowed to float before it is compared.
            const auto got = get();
            // A text the script expects is the file's: shown escaped.
            if constexpr (std::is_same_v<std::decay_t<decltype(*want)>, std::string>)
                report(wanted(*want), show(got), got == *want);
            else
                report(show(*want), show(got), got == *want);
        }
    };
    switch (prop->type) {
        case PropertyRef::Float: {
            // A float property takes any decimal Number, narrowed to float. Its values are shown
            // through FormatTwips.
            auto parse = [](const Token& t) -> std::optional<float> {
                const auto v = Number(t);
                if (!v) return std::nullopt;
                return static_cast<float>(*v);
            };
            apply(prop->getFloat, prop->setFloat, parse, FormatTwips, "a number");
            return;
        }
        case PropertyRef::Bool:
            apply(prop->getBool, prop->setBool, Boolean, BoolText, "True or False");
            return;
        case PropertyRef::String: {
            // A string property takes any token, quoted or not, as its text.
            auto parse = [](const Token& t) { return std::optional<std::string>(t.text); };
            apply(prop->getString, prop->setString, parse, QuoteText, "a text");
            return;
        }
    }
}

namespace {

// Writes ms as a whole count of kLongestWaitMs spans labelled as hours, rounded down, using the
// singular for exactly one.
std::string HoursText(std::int64_t ms) {
    const std::int64_t hours = ms / kLongestWaitMs;
    return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
}

}  // namespace

// Reads a script file of up to kLargestScriptBytes and looks over all of it before anything plays.
// It refuses a file that cannot be read, an empty file, a line longer than kLongestLine, waits and
// stalls that add up to more than kLongestPlayMs, and a file with no command. On success, text
// holds the file and error stays empty. On failure, only error is set, prefixed with the file
// name.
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
        // A line with a parse error counts here too. A file of broken lines is then left for the
        // Runner to report line by line, rather than being called empty of commands.
        command = true;  // a command, or a line that tries to be one
        if (!p.command) continue;
        if (p.command->op != Op::Wait && p.command->op != Op::Stall) continue;
        // Each ms is already bounded by ParseLine, and the sum is tested after each line, so the
        // refusal names the first line that goes past the limit.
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

// Reads and parses a whole file. On failure it returns nothing and, when why is given, stores the
// reason there.
std::optional<std::vector<ParsedLine>> ReadScript(const std::string& path, std::string* why) {
    ScriptText s = ReadScriptText(path);
    if (!s.error.empty()) {
        if (why) *why = s.error;
        return std::nullopt;
    }
    return ParseScript(s.text);
}

// Formats a read failure for output: the given reason with an error prefix, or a general message
// naming the file when no reason is given.
std::string CannotRead(const std::string& path, const std::string& why) {
    return why.empty() ? files::FileName(path) + ": error: cannot open the script" : "error: " + why;
}

// Checks one replay line at a time and returns the first reason to refuse, as LINE: text. The
// first line given must be the format line. After that, only next, menu, wait, stall and expect
// pass, plus keys that GameKey accepts, two kinds of call and one kind of set.
std::optional<std::string> ReplayCheck::line(const ParsedLine& l) {
    if (first_) {
        first_ = false;
        // LineReader yields only lines with a command or an error, so blank and comment lines
        // before the format line never reach this test.
        if (!l.command || l.command->op != Op::Format) {
            // A later version's format line is refused with its own reason.
            if (l.error.find("later Brisko") != std::string::npos) return std::to_string(l.line) + ": " + l.error;
            return std::string("1: not a Brisko replay (a replay starts with \"format ") + kReplayFormat + " " +
                   std::to_string(kReplayVersion) + "\")";
        }
    }
    // last_ keeps the latest line number for the message end gives about a cut-off file.
    last_ = l.line;
    if (!l.error.empty()) return std::to_string(l.line) + ": " + l.error;
    // A line with no error holds a command here, because both LineReader and ParseScript pass on
    // only lines that have one or the other.
    const Command& c = *l.command;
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
            // clicker_KeyPress passes only with one whole argument from 0 to 32767 that GameKey
            // accepts. Any other argument is refused as a key the game has no use for.
            if (c.name == "clicker_KeyPress" && c.args.size() == 1) {
                const auto k = Integer(c.args[0], 0, 32767);
                if (k && GameKey(static_cast<std::int16_t>(*k))) break;
                return std::to_string(l.line) + ": the game has no use for the key #" + Excerpt(c.args[0].text);
            }
            // Any other call falls through to the set test, which a call can never pass because
            // c.op is not Set, and so reaches the refusal.
            [[fallthrough]];
        case Op::Set:
            // The levels a player had reached in earlier runs, offered in
            // Jump to Level from the start.
            if (c.op == Op::Set && c.target == TargetKind::Property && c.name.rfind("mnuLevel(", 0) == 0 &&
                c.property == "Enabled" && c.args.size() == 1 && c.args[0].text == "True")
                break;
            // A set that is not exactly mnuLevel(...).Enabled True is refused, like every print
            // and dump.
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

// Called after the last line. A replay with no line at all is not a replay. complete false means
// the text did not end with a newline, and this is reported at the last line read.
std::optional<std::string> ReplayCheck::end(bool complete) {
    if (first_)
        return std::string("1: not a Brisko replay (a replay starts with \"format ") + kReplayFormat + " " +
               std::to_string(kReplayVersion) + "\")";
    if (!complete) return std::to_string(last_) + ": the file is cut off in the middle of a line";
    return std::nullopt;
}

// Checks parsed lines as a replay and stops at the first reason to refuse.
std::optional<std::string> CheckReplay(const std::vector<ParsedLine>& lines, bool complete) {
    ReplayCheck check;
    for (const ParsedLine& l : lines)
        if (auto why = check.line(l)) return why;
    return check.end(complete);
}

// Tells whether a text's first line with content starts with the unquoted word format, without
// parsing the line any further. A line that fails to tokenize gives false.
bool DeclaresReplay(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Each line is cut to kLongestLine + 1 characters before it is tokenized, so a very long
        // line is not copied whole.
        const std::string l(text.substr(0, std::min(end, kLongestLine + 1)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::vector<Token> tokens;
        if (Tokenize(l, tokens)) return false;
        if (tokens.empty()) continue;  // blank or a comment
        return !tokens[0].quoted && tokens[0].text == "format";
    }
    return false;
}

// Reads a replay file and runs the checks of ReadScriptText and ReplayCheck line by line, stopping
// at the first reason to refuse. text holds the file only when every check passes.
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
    // A replay must end with a newline. ReadScriptText has already refused an empty file, so
    // back() always has a character to read.
    if (!why) why = check.end(s.text.back() == '\n');
    if (why) {
        r.error = files::FileName(path) + ":" + *why;
        return r;
    }
    r.text = std::move(s.text);
    return r;
}

// Plays a text on a new HeadlessDriver, so every run starts from a freshly loaded game. Lines run
// one by one as they are read. When finalHash is given, it receives the state hash after the last
// line.
Result RunText(const std::string& name, const std::string& text, std::ostream& out,
               std::optional<std::uint64_t>* finalHash) {
    HeadlessDriver d;
    Runner r(d, out, name);
    LineReader reader(text);
    ParsedLine p;
    while (reader.next(p)) r.run(p);
    if (finalHash) *finalHash = StateHash(d.game());
    return r.result();
}

// Runs a file once ReadScriptText's checks pass. A file those checks refuse gets one message and a
// Result of {0, 1}, and nothing plays.
Result RunFile(const std::string& path, std::ostream& out, std::optional<std::uint64_t>* finalHash) {
    const ScriptText s = ReadScriptText(path);
    if (!s.error.empty()) {
        out << CannotRead(path, s.error) << "\n";
        return Result{0, 1};
    }
    return RunText(files::FileName(path), s.text, out, finalHash);
}

}  // namespace brisko::script
