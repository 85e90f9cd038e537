/*
 * Checks, parses and plays recorded-game text. EffectOf decides what one command does against the
 * game as it stands now, and Apply carries that out, so each line is routed at the moment it is
 * played. FirstLineNotHeld runs both over a headless game and reports the first line that fails.
 */
#include "shell/recorded.h"

#include <charconv>
#include <exception>

namespace brisko::shell {

std::string CheckRecorded(std::string_view text, script::Command* last) {
    if (text.size() > kLongestRecorded) return "too long to be a recorded game";
    script::ReplayCheck check;
    script::LineReader reader(text);
    script::ParsedLine l;
    while (reader.next(l)) {
        if (auto why = check.line(l)) return "line " + *why;
        // Overwritten for each line read, so it ends as the last command.
        if (last) *last = *l.command;
    }
    // The end check learns whether the text ends in a newline; an empty text passes false.
    if (auto why = check.end(!text.empty() && text.back() == '\n')) return "line " + *why;
    return {};
}

RecordedGame ReadRecorded(const std::string& text) {
    RecordedGame r;
    r.error = CheckRecorded(text);
    if (r.error.empty()) r.lines = script::ParseScript(text);
    return r;
}

LineEffect EffectOf(const frmBrisko& game, const script::Command& c) {
    LineEffect e;
    switch (c.op) {
        case script::Op::Wait:
            e.kind = LineEffect::Kind::Clock;
            e.ms = c.ms;
            return e;
        case script::Op::Stall:
            e.kind = LineEffect::Kind::CatchUp;
            e.ms = c.ms;
            return e;
        case script::Op::Key: {
            const forms::KeyRoute route = game.scene.routeKey(c.key);
            // A key the scene routes nowhere stays Nothing and is dropped.
            if (!route) return e;
            e.kind = LineEffect::Kind::Input;
            e.input = {PlayerInput::Kind::Key, c.key, {}, route.target(),
                       route.action() == forms::KeyRoute::Action::Press};
            return e;
        }
        case script::Op::Next:
            // NEXT while the button is hidden gives Nothing.
            if (!game.cmdgo.Visible) return e;
            e.kind = LineEffect::Kind::Input;
            e.input = {PlayerInput::Kind::Next, 0, {}, nullptr, false};
            return e;
        case script::Op::Menu: {
            const forms::MenuItem* m = game.scene.findMenu(c.name);
            // A missing, disabled or separator item, or one with no click handler, gives Nothing.
            if (!m || !m->Enabled() || m->separator() || !m->onClick) return e;
            e.kind = LineEffect::Kind::Input;
            e.input = {PlayerInput::Kind::Menu, 0, c.name, nullptr, false};
            return e;
        }
        case script::Op::Call:
            // A key that went where the focus had been before the ticks it
            // waited for: to the NEXT button, or to the key button.
            if (c.name == "cmdgo_Click" && c.args.empty()) {
                e.kind = LineEffect::Kind::Input;
                e.input = {PlayerInput::Kind::Key, key::kEnter, {}, &game.cmdgo, true};
            } else if (c.name == "clicker_KeyPress" && c.args.size() == 1) {
                const std::string& t = c.args[0].text;
                std::int16_t code = 0;
                const auto r = std::from_chars(t.data(), t.data() + t.size(), code);
                // The argument must be one whole int16 and nothing more: "54" passes, while "54x"
                // or "70000" gives Nothing.
                if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return e;
                e.kind = LineEffect::Kind::Input;
                e.input = {PlayerInput::Kind::Key, code, {}, &game.clicker, false};
            }
            return e;
        case script::Op::Set:
            // A level reached in an earlier run, offered from the start.
            if (c.target == script::TargetKind::Property && c.property == "Enabled" &&
                c.name.rfind("mnuLevel(", 0) == 0 && game.scene.findMenu(c.name)) {
                e.kind = LineEffect::Kind::Offer;
                e.menu = c.name;
            }
            return e;
        case script::Op::Expect:
        case script::Op::Print:
        case script::Op::Dump:
        case script::Op::Format:
            return e;
    }
    return e;
}

void Apply(frmBrisko& game, const LineEffect& e) {
    switch (e.kind) {
        case LineEffect::Kind::Nothing:
            return;
        case LineEffect::Kind::Clock:
            game.clock.advanceBy(e.ms);
            return;
        case LineEffect::Kind::CatchUp:
            // The target is now + ms, so late timers fire once at that moment instead of once per
            // missed tick.
            game.clock.catchUpTo(game.clock.now() + e.ms);
            return;
        case LineEffect::Kind::Input:
            Deliver(game, e.input);
            return;
        case LineEffect::Kind::Offer:
            // The item is found again by name; if it is gone, nothing happens.
            if (forms::MenuItem* m = game.scene.findMenu(e.menu)) m->setEnabled(true);
            return;
    }
}

int FirstLineNotHeld(script::HeadlessDriver& d, std::string_view text, std::vector<int>* left) {
    script::LineReader reader(text);
    script::ParsedLine l;
    while (reader.next(l)) {
        if (!l.command) return l.line;
        const script::Command& c = *l.command;
        frmBrisko& game = d.game();
        switch (c.op) {
            case script::Op::Expect:
                // A check only reads the game and never moves it.
                if (!script::Holds(game, d.boxes(), c)) return l.line;
                continue;
            case script::Op::Format:
            case script::Op::Print:
            case script::Op::Dump:
                continue;
            case script::Op::Next:
                // NEXT and Menu are tested here because EffectOf would quietly make them Nothing;
                // here they count as failures.
                if (!game.cmdgo.Visible) return l.line;
                break;
            case script::Op::Menu:
                if (!game.scene.findMenu(c.name)) return l.line;
                break;
            default:
                break;
        }
        // Nothing reaches a game that has ended.
        if (d.quit()) return l.line;
        try {
            // EffectOf reads the game before Apply changes it, so each line is routed against the
            // state that every earlier line left behind.
            Apply(game, EffectOf(game, c));
        } catch (const std::exception&) {
            return l.line;  // a handler that failed: the line did not hold
        }
        // With left, the line whose input asked to quit is noted and the request is forgotten, so
        // later lines still play. Without left, the next line fails at the quit test above.
        if (left && d.quit()) {
            left->push_back(l.line);
            d.forgetQuit();
        }
    }
    return 0;
}

}  // namespace brisko::shell
