// The runner: each command of a script played into the game through a
// driver, its checks counted.
#include <limits>
#include <type_traits>

#include "files/files.h"
#include "game/state_dump.h"
#include "script/properties.h"
#include "script/script.h"
#include "script/words.h"

namespace brisko::script {

using files::Excerpt;

// The driver and output stream are held by reference, so both must outlive the Runner.
Runner::Runner(Driver& driver, std::ostream& out, std::string file) : d_(driver), out_(out), file_(std::move(file)) {}

void Runner::fail(int line, const std::string& message) {
    out_ << file_ << ":" << line << ": " << message << "\n";
    if (result_.failed++ == 0) {
        firstFailureLine_ = line;
        firstFailure_ = message;
    }
}

// An error is counted as a failure, marked by the "error: " prefix.
void Runner::error(int line, const std::string& message) { fail(line, "error: " + message); }

// Every line runs in order; a failing line never stops the ones after it.
void Runner::runAll(const std::vector<ParsedLine>& lines) {
    for (const auto& l : lines) run(l);
}

// A line that failed to parse is reported and skipped, and a line with no command is skipped
// silently.
void Runner::run(const ParsedLine& l) {
    if (!l.error.empty()) {
        error(l.line, l.error);
        return;
    }
    if (!l.command) return;
    // Any exception a command throws is reported against its line instead of ending the run.
    try {
        execute(*l.command);
    } catch (const std::exception& e) {
        error(l.line, e.what());
    }
}

void Runner::execute(const Command& c) {
    // These are the commands that act on the game; once the driver reports that the game has quit,
    // they give errors, while format, dump, expect and print still run.
    const bool input = c.op == Op::Next || c.op == Op::Key || c.op == Op::Menu || c.op == Op::Wait ||
                       c.op == Op::Stall || c.op == Op::Call || c.op == Op::Set;
    if (input && d_.quit()) {
        error(c.line, "the game has ended (File > Exit); nothing reaches it any more");
        return;
    }
    frmBrisko& f = d_.game();
    switch (c.op) {
        case Op::Next:
            // Pressing a hidden button counts as a failed check rather than an error.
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
            // The dump goes out bare, without the file:line prefix that other output carries.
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

void Runner::callProcedure(const Command& c) {
    const auto& table = Procedures();
    auto it = table.find(c.name);
    if (it == table.end()) {
        error(c.line, "unknown procedure " + Q(c.name));
        return;
    }
    const Procedure& p = it->second;
    // The count is checked before anything runs; this is what keeps the table lambdas' a[0]..a[2]
    // reads in range.
    if (static_cast<int>(c.args.size()) != p.argc) {
        error(c.line,
              c.name + " takes " + std::to_string(p.argc) + " argument(s), got " + std::to_string(c.args.size()));
        return;
    }
    std::vector<i16> ints;
    std::string text;
    for (std::size_t k = 0; k < c.args.size(); ++k) {
        // When stringLast is set, the final argument is taken as raw text: for Switches with two
        // arguments, ints ends up with one number and text holds the second argument.
        if (p.stringLast && k + 1 == c.args.size()) {
            text = c.args[k].text;
            continue;
        }
        // Each number must fit in i16, from -32768 to 32767; any other value is an error that
        // names its 1-based position.
        auto v = Integer(c.args[k], std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max());
        if (!v) {
            error(c.line, "argument " + std::to_string(k + 1) + " of " + c.name + " must be a whole number, got " +
                              Q(c.args[k].text));
            return;
        }
        ints.push_back(static_cast<i16>(*v));
    }
    auto r = p.run(d_.game(), ints, text);
    // Only procedures that return a value print anything.
    if (r) out_ << file_ << ":" << c.line << ": " << c.name << " = " << *r << "\n";
}

namespace {

// What a set, expect or print names, as its messages say it.
std::string TargetText(const Command& c) {
    switch (c.target) {
        case TargetKind::Field:
            return "field " + Excerpt(c.name);
        case TargetKind::Focus:
            return "focus";
        case TargetKind::MsgBox:
            return "msgbox";
        case TargetKind::Hash:
            return "hash";
        case TargetKind::Property:
            break;
    }
    // A property target is shown as object.property, passed through Excerpt.
    return Excerpt(c.name + "." + c.property);
}

// What the script expects, as a message shows it: escaped, and cut short
// past what a line of the game ever holds.
std::string Wanted(const std::string& text) { return "\"" + Excerpt(text, 200) + "\""; }

}  // namespace

// A check's verdict is Holds' alone: the runner only words it.
void Runner::report(const Command& c, const std::string& expected, const std::string& got) {
    // Print only shows the value; for the other commands Holds decides, and the expected and got
    // texts serve only to word the failure.
    if (c.op == Op::Print) {
        out_ << file_ << ":" << c.line << ": " << TargetText(c) << " = " << got << "\n";
    } else if (Holds(d_.game(), d_.boxes(), c)) {
        ++result_.passed;
    } else {
        fail(c.line, "expected " + TargetText(c) + " " + expected + ", got " + got);
    }
}

void Runner::setOrExpect(const Command& c) {
    switch (c.target) {
        case TargetKind::Focus: {
            const forms::SceneObject* o = d_.game().scene.focus();
            // With no focused object the value is "none"; for anything but expect, the wanted text
            // is simply what was found.
            const std::string got = o ? o->name() : "none";
            const std::string want = c.op == Op::Expect ? c.args[0].text : got;
            report(c, Excerpt(want), got);
            return;
        }
        case TargetKind::MsgBox:
            checkMsgBox(c);
            return;
        case TargetKind::Hash: {
            const std::string got = HashText(StateHash(d_.game()));
            // The script's hash is lowered before it is shown; the verdict is still Holds'.
            const std::string want = c.op == Op::Print ? got : Lower(c.args[0].text);
            report(c, Excerpt(want), got);
            return;
        }
        case TargetKind::Field:
            setOrExpectField(c);
            return;
        case TargetKind::Property:
            setOrExpectProperty(c);
            return;
    }
}

void Runner::checkMsgBox(const Command& c) {
    const auto& boxes = d_.boxes();
    // Only the most recent message box counts, and its two texts are quoted; "no message box"
    // stands in when none has appeared.
    const std::string got =
        boxes.empty() ? "no message box" : QuoteText(boxes.back().first) + " " + QuoteText(boxes.back().second);
    if (c.op == Op::Print) {
        report(c, "", got);
        return;
    }
    report(c, Wanted(c.args[0].text) + " " + Wanted(c.args[1].text), got);
}

void Runner::setOrExpectField(const Command& c) {
    i16* p = FindField(d_.game(), c.name);
    if (!p) {
        error(c.line, "unknown field " + Q(c.name));
        return;
    }
    if (c.op == Op::Print) {
        report(c, "", std::to_string(*p));
        return;
    }
    // The range is checked before any write, so 40000 gives an error and leaves the field
    // unchanged rather than wrapping.
    auto v = Integer(c.args[0], std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max());
    if (!v) {
        error(c.line, TargetText(c) + " holds a whole number from -32768 to 32767, not " + Q(c.args[0].text));
        return;
    }
    if (c.op == Op::Set)
        *p = static_cast<i16>(*v);
    else
        report(c, std::to_string(*v), std::to_string(*p));
}

// Prints, sets or checks one value of a property: `parse` reads the
// command's value (nothing when it is not of the property's kind), `show`
// writes one.
template <typename Get, typename Set, typename Parse, typename Show>
void Runner::apply(const Command& c, const Get& get, const Set& set, Parse parse, Show show, const char* kind) {
    if (c.op == Op::Print) {
        report(c, "", show(get()));
        return;
    }
    // A token that does not parse as the property's kind is an error that names that kind.
    const auto want = parse(c.args[0]);
    if (!want) {
        error(c.line, TargetText(c) + " is " + kind + ", not " + Q(c.args[0].text));
        return;
    }
    if (c.op == Op::Set) {
        // An empty setter marks a read-only property, such as a timer's Interval or a menu item's
        // Caption.
        if (!set) {
            error(c.line, TargetText(c) + " cannot be set");
            return;
        }
        set(*want);
        return;
    }
    // The value is read only now, after parsing, for expect.
    const auto got = get();
    // A text the script expects is the file's: shown escaped.
    if constexpr (std::is_same_v<std::decay_t<decltype(*want)>, std::string>)
        report(c, Wanted(*want), show(got));
    else
        report(c, show(*want), show(got));
}

void Runner::setOrExpectProperty(const Command& c) {
    std::string why;
    // FindProperty's reason becomes the error message word for word.
    auto prop = FindProperty(d_.game(), c.name, c.property, why);
    if (!prop) {
        error(c.line, why);
        return;
    }
    switch (prop->type) {
        case PropertyRef::Float: {
            // Number's result is narrowed to float, the type every float getter and setter uses.
            auto parse = [](const Token& t) -> std::optional<float> {
                const auto v = Number(t);
                if (!v) return std::nullopt;
                return static_cast<float>(*v);
            };
            apply(c, prop->getFloat, prop->setFloat, parse, FormatTwips, "a number");
            return;
        }
        case PropertyRef::Bool:
            apply(c, prop->getBool, prop->setBool, Boolean, BoolText, "True or False");
            return;
        case PropertyRef::String: {
            // Any token is accepted as a text, so a string property never gives a "not a text"
            // error.
            auto parse = [](const Token& t) { return std::optional<std::string>(t.text); };
            apply(c, prop->getString, prop->setString, parse, QuoteText, "a text");
            return;
        }
    }
}

}  // namespace brisko::script
