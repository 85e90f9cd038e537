/*
 * Builds the name-keyed tables through which a script reaches the game: the procedures it may call
 * and the properties and fields it may read or write. Procedures() fills its table once, on first
 * use, from ProcedureTable helpers that wrap each frmBrisko member in a lambda taking the parsed
 * numbers and a text. FindProperty resolves an object name by trying, in order, a scene object, a
 * timer, a menu item and then the window itself. It hands back getter and setter closures that
 * hold pointers into the given frmBrisko, so they are valid only while that object lives.
 * FindField scans the state fields by name.
 */
#include "script/properties.h"

#include "game/state_dump.h"
#include "script/words.h"

namespace brisko::script {

namespace {

// The setter defaults to empty, which makes the property read-only; Runner::apply reports "cannot
// be set" when it meets an empty setter.
PropertyRef FloatRef(std::function<float()> get, std::function<void(float)> set = {}) {
    PropertyRef r;
    r.type = PropertyRef::Float;
    r.getFloat = std::move(get);
    r.setFloat = std::move(set);
    return r;
}
// Unlike the float and text helpers, a setter is required here, so every Bool property this file
// builds can be written.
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

}  // namespace

namespace {

using Args = const std::vector<i16>&;
using Text = const std::string&;

// The table of procedures, filled by the shape of each: v for one that
// returns nothing, f for a function; the digit is how many numbers it takes.
struct ProcedureTable {
    // Entries are stored with t[name] = ..., so registering a name a second time replaces the
    // first entry rather than adding a duplicate.
    std::map<std::string, Procedure> t;

    // The lambda holds only the member pointer, ignores both the numbers and the text, and returns
    // nullopt, so the runner prints nothing after the call.
    void v0(const char* name, void (frmBrisko::*m)()) {
        t[name] = {0, false, [m](frmBrisko& f, Args, Text) -> std::optional<i16> {
                       (f.*m)();
                       return std::nullopt;
                   }};
    }
    // The returned value comes back as an optional, which the runner prints as "name = value".
    void f0(const char* name, i16 (frmBrisko::*m)()) {
        t[name] = {0, false, [m](frmBrisko& f, Args, Text) -> std::optional<i16> { return (f.*m)(); }};
    }
    // The lambda reads a[0] without checking the size; it relies on Runner::callProcedure
    // rejecting any call whose argument count differs from the registered 1.
    void v1(const char* name, void (frmBrisko::*m)(i16)) {
        t[name] = {1, false, [m](frmBrisko& f, Args a, Text) -> std::optional<i16> {
                       (f.*m)(a[0]);
                       return std::nullopt;
                   }};
    }
    void v2(const char* name, void (frmBrisko::*m)(i16, i16)) {
        t[name] = {2, false, [m](frmBrisko& f, Args a, Text) -> std::optional<i16> {
                       (f.*m)(a[0], a[1]);
                       return std::nullopt;
                   }};
    }
    void v3(const char* name, void (frmBrisko::*m)(i16, i16, i16)) {
        t[name] = {3, false, [m](frmBrisko& f, Args a, Text) -> std::optional<i16> {
                       (f.*m)(a[0], a[1], a[2]);
                       return std::nullopt;
                   }};
    }
};

// The window's start-up, its menus and its keys.
void AddHandlers(ProcedureTable& p) {
    p.v0("Form_Load", &frmBrisko::Form_Load);
    p.v0("TimeOn", &frmBrisko::TimeOn);
    p.v0("TimeOff", &frmBrisko::TimeOff);
    p.v0("delay", &frmBrisko::delay);
    p.v0("hideall", &frmBrisko::hideall);
    p.v0("tmrdelay_Timer", &frmBrisko::tmrdelay_Timer);
    p.v0("cmdgo_Click", &frmBrisko::cmdgo_Click);
    p.v0("mnunew_Click", &frmBrisko::mnunew_Click);
    p.v0("mnuExit_Click", &frmBrisko::mnuExit_Click);
    p.v0("mnuDie_Click", &frmBrisko::mnuDie_Click);
    // This handler takes one number, so a script must pass exactly one argument.
    p.v1("mnuLevel_Click", &frmBrisko::mnuLevel_Click);
    p.v0("mnuIntro_Click", &frmBrisko::mnuIntro_Click);
    p.v0("mnuKeys_Click", &frmBrisko::mnuKeys_Click);
    p.v0("mnuEnemies_Click", &frmBrisko::mnuEnemies_Click);
    p.v0("mnuPuzzles_Click", &frmBrisko::mnuPuzzles_Click);
    p.v0("mnuCredits_Click", &frmBrisko::mnuCredits_Click);
    // The one number is the key code; ReplayCheck lets a replay make this call only when that code
    // is a game key.
    p.v1("clicker_KeyPress", &frmBrisko::clicker_KeyPress);
    p.v0("clicker_LostFocus", &frmBrisko::clicker_LostFocus);
}

// The game's moves: Brisko, the ground and ladders, the acorns, the bunnies.
void AddMoves(ProcedureTable& p) {
    p.v0("tmrmove_Timer", &frmBrisko::tmrmove_Timer);
    p.v2("movebrisko", &frmBrisko::movebrisko);
    p.v0("Roundoff", &frmBrisko::Roundoff);
    p.v0("Death", &frmBrisko::Death);
    // Each f0 check returns a number, which the runner prints after the call.
    p.f0("ground", &frmBrisko::ground);
    p.f0("platground", &frmBrisko::platground);
    p.f0("up", &frmBrisko::up);
    p.f0("middle", &frmBrisko::middle);
    p.f0("leftside", &frmBrisko::leftside);
    p.f0("rightside", &frmBrisko::rightside);
    p.f0("ladcheck", &frmBrisko::ladcheck);
    p.f0("lladcheck", &frmBrisko::lladcheck);
    p.f0("uladcheck", &frmBrisko::uladcheck);
    p.f0("cladcheck", &frmBrisko::cladcheck);
    p.f0("clladcheck", &frmBrisko::clladcheck);
    p.f0("crladcheck", &frmBrisko::crladcheck);
    // Written out by hand because it both takes one number and returns a value, a shape none of
    // the helpers covers.
    p.t["acornready"] = {1, false,
                       [](frmBrisko& f, Args a, Text) -> std::optional<i16> { return f.acornready(a[0]); }};
    p.v3("moveacorns", &frmBrisko::moveacorns);
    p.v0("AcornSpin", &frmBrisko::AcornSpin);
    p.v1("AcornWallCheck", &frmBrisko::AcornWallCheck);
    p.v0("tmracorns_Timer", &frmBrisko::tmracorns_Timer);
    p.v0("tmrbunnys_Timer", &frmBrisko::tmrbunnys_Timer);
    p.v3("Movebunnys", &frmBrisko::Movebunnys);
    p.v2("bunnysTurn", &frmBrisko::bunnysTurn);
    p.v0("tmrbunnyz_Timer", &frmBrisko::tmrbunnyz_Timer);
    p.v3("MoveBunnyz", &frmBrisko::MoveBunnyz);
    p.v2("bunnyzTurn", &frmBrisko::bunnyzTurn);
    p.v0("EnemyCheck", &frmBrisko::EnemyCheck);
    p.v0("txtLevel_Change", &frmBrisko::txtLevel_Change);
    // The argc of 2 counts the text; with stringLast set, the runner parses only the first
    // argument, so a holds one number and the second argument arrives unparsed as level.
    p.t["Switches"] = {2, true, [](frmBrisko& f, Args a, Text level) -> std::optional<i16> {
                         f.Switches(a[0], level);
                         return std::nullopt;
                     }};
}

}  // namespace

const std::map<std::string, Procedure>& Procedures() {
    // A function-local static is built only once, and safely so even when threads race; the lambda
    // moves the finished map into it.
    static const std::map<std::string, Procedure> table = [] {
        ProcedureTable p;
        AddHandlers(p);
        AddMoves(p);
        return std::move(p.t);
    }();
    return table;
}

std::optional<PropertyRef> FindProperty(frmBrisko& f, const std::string& object, const std::string& prop,
                                        std::string& why) {
    // Scene objects are tried first, so a scene object whose name matches a timer or menu item
    // hides them.
    if (forms::SceneObject* o = f.scene.find(object)) {
        // Only these four names map to a float property; any other leaves fp null and the checks
        // below take over.
        forms::FloatProp* fp = prop == "Left"     ? &o->Left
                               : prop == "Top"    ? &o->Top
                               : prop == "Width"  ? &o->Width
                               : prop == "Height" ? &o->Height
                                                  : nullptr;
        // The setter writes through FloatProp's own assignment, the same path the game's code
        // uses.
        if (fp) return FloatRef([fp] { return fp->value(); }, [fp](float v) { *fp = v; });
        if (prop == "Visible")
            return BoolRef([o] { return static_cast<bool>(o->Visible); }, [o](bool v) { o->Visible = v; });
        if (prop == "Caption" || prop == "Text") {
            forms::StringProp* sp = prop == "Caption" ? &o->Caption : &o->Text;
            return StringRef([sp] { return sp->str(); }, [sp](const std::string& v) { *sp = v; });
        }
        // The object was found, so the message lists the properties it accepts instead of calling
        // the object unknown.
        why = "unknown property " + Q(prop) + " of " + object + " (Left, Top, Width, Height, Visible, Caption, Text)";
        return std::nullopt;
    }
    // The first timer with a matching name settles the lookup; an unknown property on it ends the
    // search without going on to menu items.
    for (forms::Timer* t : f.clock.timers()) {
        if (t->name() != object) continue;
        if (prop == "Enabled") return BoolRef([t] { return t->Enabled(); }, [t](bool v) { t->setEnabled(v); });
        // Interval is given no setter, so a script can read it but a set fails in the runner.
        if (prop == "Interval") return FloatRef([t] { return static_cast<float>(t->Interval()); });
        why = "unknown property " + Q(prop) + " of timer " + object + " (Enabled, Interval)";
        return std::nullopt;
    }
    if (forms::MenuItem* m = f.scene.findMenu(object)) {
        if (prop == "Enabled") return BoolRef([m] { return m->Enabled(); }, [m](bool v) { m->setEnabled(v); });
        // A menu caption is read-only for the same reason: StringRef gets no setter.
        if (prop == "Caption") return StringRef([m] { return m->caption(); });
        why = "unknown property " + Q(prop) + " of menu item " + object + " (Enabled, Caption)";
        return std::nullopt;
    }
    // The window is reached only for Width and Height, and only after scene objects, timers and
    // menus have missed; "frmBrisko" with any other property falls through to "unknown object".
    if (object == "frmBrisko" && (prop == "Width" || prop == "Height")) {
        float* p = prop == "Width" ? &f.Width : &f.Height;
        return FloatRef([p] { return *p; }, [p](float v) { *p = v; });
    }
    why = "unknown object " + Q(object);
    return std::nullopt;
}

// A linear scan over StateFields on each call, returning the first field whose name matches
// exactly, or null when none does.
i16* FindField(frmBrisko& f, const std::string& name) {
    for (auto& [n, p] : StateFields(f))
        if (n == name) return p;
    return nullptr;
}

}  // namespace brisko::script
