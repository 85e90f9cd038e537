// Scenario scripts: a small line-based text format that drives the game from
// start-up and states what a player should see.
//
//   next                      press the NEXT button (only while it is shown)
//   key C                     type one character: key 6, key p, key space,
//                             key esc, key enter, key #27
//   menu NAME                 choose a menu item: menu mnuDie, menu mnuLevel(7)
//   wait MS / ticks N         let MS milliseconds (N x 50) of play pass, every
//                             tick on time (at most an hour in one line)
//   stall MS                  bring the clock MS milliseconds on at once, as
//                             after a stall: a late timer fires once, at the
//                             end, and goes on from there
//   set OBJ.PROP VALUE        set a property: set plat(4).Top 4900
//   set field NAME VALUE      set a game field: set field pose 6
//   expect OBJ.PROP VALUE     check a property, a field (expect field NAME V),
//   expect focus NAME         the focused button, or the last message box
//   expect msgbox "CAPTION" "TEXT"
//   expect hash HEX           the state hash (16 hex digits, as --hash prints)
//   format brisko-replay N    first line of a recorded game: the format and
//                             its version; a later version is refused
//   call PROC ARGS            run a procedure of the window: call Death
//   print OBJ.PROP / field N  show a value
//   dump                      show the whole state
//   # comment                 a '#' that begins a line, or stands alone as
//                             a word, begins a comment to the end of the line
//
// Strings are written in double quotes with \" and \\ escapes; booleans are
// True or False in any case; numbers as the game has them.
//
// Every script file, a recorded game or not, is held to the same bounds,
// checked before anything is played: at most kLargestScriptBytes, no line
// longer than kLongestLine, and its waits and stalls together at most
// kLongestPlayMs of game time. The recorder never writes past them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/headless_host.h"
#include "game/frmBrisko.h"

namespace brisko::script {

// One word of a line. A quoted token is always a string; an unquoted one is
// read as a number, a boolean or a name as the command needs.
struct Token {
    std::string text;
    bool quoted = false;
};

enum class Op { Next, Key, Menu, Wait, Stall, Set, Expect, Call, Print, Dump, Format };

// What a Set, Expect or Print names.
enum class TargetKind { Property, Field, Focus, MsgBox, Hash };

struct Command {
    int line = 0;
    Op op = Op::Dump;
    std::int64_t ms = 0;   // Wait and Stall (ticks already turned into milliseconds)
    std::int16_t key = 0;  // Key: the character code
    std::string name;      // Menu item, procedure, field or object
    std::string property;  // Property name of OBJ.PROP
    TargetKind target = TargetKind::Property;
    std::vector<Token> args;  // the value(s) of Set/Expect, the arguments of Call
};

// A parsed line: a command, nothing (blank or comment) or a parse error.
struct ParsedLine {
    int line = 0;
    std::optional<Command> command;
    std::string error;  // non-empty when the line could not be read
};

// Splits a line into tokens. Returns an error message for an unterminated
// string or a bad escape.
std::optional<std::string> Tokenize(const std::string& line, std::vector<Token>& out);

// A text as a script writes it: in double quotes, with \" and \\ escapes.
std::string QuoteText(const std::string& s);

// The character code a `key` argument names, or nothing for an unknown name.
std::optional<std::int16_t> KeyCode(const Token& t);

// The name and the version of the recorded-game format this program writes
// and reads, and the longest time one wait or stall may take.
inline constexpr const char* kReplayFormat = "brisko-replay";
inline constexpr int kReplayVersion = 1;
inline constexpr std::int64_t kLongestWaitMs = 1000LL * 60 * 60;
// The bounds of a script file: its size, the length of one line, and the game
// time all its waits and stalls add up to.
inline constexpr std::size_t kLargestScriptBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kLongestLine = 1024;
inline constexpr std::int64_t kLongestPlayMs = 12 * kLongestWaitMs;

// The characters the game has a use for: the game keys, and Enter, which
// presses the NEXT button.
bool GameKey(std::int16_t code);

// The state hash as scripts write it: 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

ParsedLine ParseLine(const std::string& text, int line);
std::vector<ParsedLine> ParseScript(const std::string& text);

// Walks a script's text line by line, parsing each as it comes, so that only
// the text is held in memory, not every line parsed. A line longer than
// kLongestLine is an error of its own; a format line after the first command
// is an error.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    // The next line that holds a command or an error; false at the end.
    bool next(ParsedLine& out);
    // Whether the line last given is longer than kLongestLine.
    bool tooLong() const { return tooLong_; }

  private:
    std::string_view rest_;
    int n_ = 0;
    bool first_ = true;
    bool tooLong_ = false;
};

// The text of a script file, read through the shell (regular files only,
// never waiting on a FIFO) and held to the bounds above; `error` is one line
// that names the file (escaped) and says what is wrong: a file that cannot
// be read, is empty, holds no command, or passes a bound.
struct ScriptText {
    std::string text;
    std::string error;
};
ScriptText ReadScriptText(const std::string& path);

// Reads and parses a script file: every program and test that plays a
// script file reads it here. Nothing when the file cannot be read or breaks
// a bound, with the reason in `why` when given.
std::optional<std::vector<ParsedLine>> ReadScript(const std::string& path, std::string* why = nullptr);
// What to say when a script file cannot be read: the reason from
// ReadScriptText, or a general one.
std::string CannotRead(const std::string& path, const std::string& why = "");

// How the inputs of a script reach the game. The headless driver calls the
// handlers directly; the desktop drivers send real events to the window.
class Driver {
  public:
    virtual ~Driver() = default;
    virtual frmBrisko& game() = 0;
    // Presses the NEXT button; the runner has checked that it is shown.
    virtual void next() = 0;
    // Types one character to whatever holds the focus.
    virtual void key(std::int16_t code) = 0;
    // Chooses a menu item (a disabled item does nothing).
    virtual void menu(forms::MenuItem& item) = 0;
    // Lets `ms` milliseconds of play pass, every tick on time.
    virtual void wait(std::int64_t ms) = 0;
    // Brings the clock `ms` milliseconds on at once, as the window does after
    // a stall (forms::Clock::catchUpTo).
    virtual void stall(std::int64_t ms) = 0;
    // The last message boxes shown (forms::kBoxesKept at most), caption and
    // text, oldest first; and how many were shown in all.
    virtual const forms::MessageBoxes& boxes() const = 0;
    virtual std::int64_t boxCount() const = 0;
    // True once the game has asked to end the program.
    virtual bool quit() const = 0;
};

// The game window on a headless host, started as the program starts it.
class HeadlessDriver : public Driver {
  public:
    // With `recordCues`, the host keeps every cue the game gives, in order.
    explicit HeadlessDriver(bool recordCues = false);
    ~HeadlessDriver() override;
    frmBrisko& game() override { return *game_; }
    const frmBrisko& game() const { return *game_; }
    void next() override;
    void key(std::int16_t code) override;
    void menu(forms::MenuItem& item) override;
    void wait(std::int64_t ms) override;
    void stall(std::int64_t ms) override;
    const forms::MessageBoxes& boxes() const override;
    std::int64_t boxCount() const override;
    bool quit() const override;
    // The game goes on as if it had not asked to end the program.
    void forgetQuit();
    const std::vector<std::string>& cues() const;

  private:
    std::unique_ptr<forms::HeadlessHost> host_;
    std::unique_ptr<frmBrisko> game_;
};

// Types one character as the game's keyboard does (forms::Scene::routeKey):
// space and enter press a focused NEXT button, every other key does nothing
// there; the key button takes every character.
void DeliverKey(frmBrisko& f, std::int16_t code);

// Presses NEXT the way a click does: the button takes the focus, then runs.
void PressNext(frmBrisko& f);

struct Result {
    int passed = 0;
    int failed = 0;
    Result& operator+=(const Result& o) {
        passed += o.passed;
        failed += o.failed;
        return *this;
    }
};

// Runs one script against a driver, writing failures and printed values to
// `out` as FILE:LINE: ... lines.
class Runner {
  public:
    Runner(Driver& driver, std::ostream& out, std::string file);
    // Runs one parsed line. A line that cannot run (a parse error, an input
    // after the game has quit, a failed expectation) is reported and counted
    // as a failure; the script goes on.
    void run(const ParsedLine& line);
    void runAll(const std::vector<ParsedLine>& lines);
    const Result& result() const { return result_; }
    // The line and message of the first failure, empty while none.
    int firstFailureLine() const { return firstFailureLine_; }
    const std::string& firstFailure() const { return firstFailure_; }

  private:
    void fail(int line, const std::string& message);
    void error(int line, const std::string& message);
    void execute(const Command& c);
    void setOrExpect(const Command& c);
    void checkMsgBox(const Command& c);
    void setOrExpectField(const Command& c);
    void setOrExpectProperty(const Command& c);
    template <typename Get, typename Set, typename Parse, typename Show>
    void apply(const Command& c, const Get& get, const Set& set, Parse parse, Show show, const char* kind);
    // Counts a check (or prints the value): `expected` and `got` as the
    // message shows them.
    void report(const Command& c, const std::string& expected, const std::string& got);
    void callProcedure(const Command& c);

    Driver& d_;
    std::ostream& out_;
    std::string file_;
    Result result_;
    int firstFailureLine_ = 0;
    std::string firstFailure_;
};

// Whether an `expect` command holds for the game as it stands, `boxes` the
// message boxes it has shown: the one rule for it, which the runner words in
// its report and a kept game is checked by without one. A check that cannot
// be made (an unknown name, a value of the wrong kind) does not hold.
bool Holds(frmBrisko& f, const forms::MessageBoxes& boxes, const Command& c);

// Whether parsed lines are a recorded game a player may watch: the format
// line first, of a version this program reads; no line it cannot read; only
// inputs (next, key, menu, wait, stall, and `call cmdgo_Click` or `call
// clicker_KeyPress CODE` for a key that went where the focus had been, and
// `set mnuLevel(N).Enabled True` for a level reached in an earlier run) and
// checks (expect); only keys the game has a use for; waits and stalls that
// add up to at most kLongestPlayMs; something after the format line (one
// alone is as empty as an empty file). Returns the one message that says
// what is wrong, as "LINE: what", or nothing when the lines are a replay.
// `complete` is false when the text did not end with a line break (a file
// cut off).
std::optional<std::string> CheckReplay(const std::vector<ParsedLine>& lines, bool complete);
// The same check, one line at a time, as the lines are read.
class ReplayCheck {
  public:
    // The message at the first line that breaks the rules.
    std::optional<std::string> line(const ParsedLine& l);
    // After the last line.
    std::optional<std::string> end(bool complete);

  private:
    bool first_ = true;
    bool holds_ = false;  // a line came after the format line
    int last_ = 0;
    std::int64_t played_ = 0;
};
// Reads a file and checks it is a replay (as above); the message names the
// file. The lines are read from `text` as it plays (LineReader).
struct ReplayFile {
    std::string text;   // the whole replay; empty when refused
    std::string error;  // non-empty: not a replay to play, and why
};
ReplayFile ReadReplay(const std::string& path);
// Whether a script's text says it is a recorded game: its first command is a
// format line (of any version), so it is held to the replay's rules.
bool DeclaresReplay(std::string_view text);

// Runs a script on a fresh headless game: read from a file, or given as
// text. `finalHash`, when given, receives the state hash the game ends in
// (a file that cannot be read counts as one failure and plays nothing).
Result RunFile(const std::string& path, std::ostream& out, std::optional<std::uint64_t>* finalHash = nullptr);
Result RunText(const std::string& name, const std::string& text, std::ostream& out,
               std::optional<std::uint64_t>* finalHash = nullptr);

}  // namespace brisko::script
