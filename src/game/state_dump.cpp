#include "game/state_dump.h"

#include <charconv>
#include <cstdio>

namespace brisko {

namespace {

template <class F, class Out>
void CollectFields(F& f, Out& out) {
    auto one = [&out](const char* name, auto& field) { out.emplace_back(name, &field); };
    auto array = [&out](const char* name, auto& arr) {
        for (std::size_t i = 0; i < arr.size(); ++i)
            out.emplace_back(std::string(name) + "(" + std::to_string(i) + ")", &arr[i]);
    };
    one("movedir", f.movedir);
    one("jumpcount", f.jumpcount);
    one("platmax", f.platmax);
    one("ladmax", f.ladmax);
    one("madmax", f.madmax);
    one("climbing", f.climbing);
    one("roundtemp", f.roundtemp);
    array("acorndir", f.acorndir);
    array("acornframe", f.acornframe);
    one("counter", f.counter);
    one("pose", f.pose);
    one("bunnyzmax", f.bunnyzmax);
    one("bunnysmax", f.bunnysmax);
    one("deathcount", f.deathcount);
    one("switchmax", f.switchmax);
}

// Texts are written quoted, with the two characters that would make the
// line ambiguous escaped.
void Quoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += '"';
}

}  // namespace

std::vector<std::pair<std::string, i16*>> StateFields(frmBrisko& f) {
    std::vector<std::pair<std::string, i16*>> v;
    CollectFields(f, v);
    return v;
}

std::vector<std::pair<std::string, const i16*>> StateFields(const frmBrisko& f) {
    std::vector<std::pair<std::string, const i16*>> v;
    CollectFields(f, v);
    return v;
}

std::string FormatTwips(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string StateDump(const frmBrisko& f) {
    std::string out;
    out.reserve(32 * 1024);
    out += "clock " + std::to_string(f.clock.now()) + "\n";
    const forms::SceneObject* focus = f.scene.focus();
    out += "focus " + (focus ? focus->name() : std::string("none")) + "\n";
    out += "window " + FormatTwips(f.Width) + " " + FormatTwips(f.Height) + "\n";
    for (const forms::SceneObject* o : f.scene.objects()) {
        out += "object " + o->name() + " " + FormatTwips(o->Left) + " " + FormatTwips(o->Top) + " " +
               FormatTwips(o->Width) + " " + FormatTwips(o->Height) + (o->Visible ? " shown" : " hidden");
        if (!o->Caption.str().empty()) {
            out += " caption ";
            Quoted(out, o->Caption.str());
        }
        if (o->kind() == forms::Kind::TextBox) {
            out += " text ";
            Quoted(out, o->Text.str());
        }
        out += "\n";
    }
    for (const auto& [name, p] : StateFields(f)) out += "field " + name + " " + std::to_string(*p) + "\n";
    for (const forms::Timer* t : f.clock.timers())
        out += "timer " + t->name() + (t->Enabled() ? " on" : " off") + " due " + std::to_string(t->due()) +
               " interval " + std::to_string(t->Interval()) + "\n";
    for (const forms::MenuItem* m : f.scene.menus())
        out += "menu " + m->name() + (m->Enabled() ? " enabled" : " disabled") + "\n";
    return out;
}

std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::uint64_t StateHash(const frmBrisko& f) { return Fnv1a64(StateDump(f)); }

}  // namespace brisko
