#include "game/state_dump.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "forms/numbers.h"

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

// The shortest text that reads back to `v`. Almost every place and size is
// a whole number of twips, written as one: below 100000 the shortest text
// of a whole number is its digits (from there on "1e+05" is shorter), and
// -0 keeps its sign.
void AppendTwips(std::string& out, float v) {
    const bool whole = v > -100000.0f && v < 100000.0f && v == static_cast<float>(static_cast<int>(v)) &&
                       !(v == 0.0f && std::signbit(v));
    if (!whole) {
        forms::AppendShortest(out, v);
        return;
    }
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int>(v));
    out.append(buf, r.ptr);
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
    std::string out;
    AppendTwips(out, v);
    return out;
}

namespace {

// Writes the dump's lines straight into one string: the solver dumps every
// state it reaches, so no line is built from pieces of its own.
class Writer {
  public:
    std::string out;
    Writer& operator<<(std::string_view s) {
        out += s;
        return *this;
    }
    Writer& operator<<(float v) {
        AppendTwips(out, v);
        return *this;
    }
    Writer& operator<<(std::int64_t v) { return number(v); }
    Writer& operator<<(int v) { return number(v); }
    Writer& operator<<(i16 v) { return number(v); }
    // For the fields, as StateFields lists them.
    template <class Name>
    void emplace_back(const Name& name, const i16* p) {
        *this << "field " << std::string_view(name) << " " << *p << "\n";
    }

  private:
    template <class T>
    Writer& number(T v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
        return *this;
    }
};

std::string Dump(const frmBrisko& f, bool timeless) {
    Writer w;
    w.out.reserve(32 * 1024);
    if (!timeless) w << "clock " << f.clock.now() << "\n";
    const forms::SceneObject* focus = f.scene.focus();
    w << "focus " << (focus ? std::string_view(focus->name()) : std::string_view("none")) << "\n";
    w << "window " << f.Width << " " << f.Height << "\n";
    for (const forms::SceneObject* o : f.scene.objects()) {
        w << "object " << o->name() << " " << o->Left.value() << " " << o->Top.value() << " " << o->Width.value() << " "
          << o->Height.value() << (o->Visible ? " shown" : " hidden");
        if (!o->Caption.str().empty()) {
            w << " caption ";
            Quoted(w.out, o->Caption.str());
        }
        if (o->kind() == forms::Kind::TextBox) {
            w << " text ";
            Quoted(w.out, o->Text.str());
        }
        w << "\n";
    }
    CollectFields(f, w);
    for (const forms::Timer* t : f.clock.timers()) {
        w << "timer " << t->name() << (t->Enabled() ? " on" : " off");
        // Without the clock a running timer is due so long from now; a
        // stopped one is due at no time (enabling it starts it afresh).
        if (!timeless)
            w << " due " << t->due();
        else if (t->Enabled())
            w << " due +" << (t->due() - f.clock.now());
        w << " interval " << t->Interval() << "\n";
    }
    for (const forms::MenuItem* m : f.scene.menus())
        w << "menu " << m->name() << (m->Enabled() ? " enabled" : " disabled") << "\n";
    return std::move(w.out);
}

}  // namespace

std::string StateDump(const frmBrisko& f) { return Dump(f, false); }
std::string TimelessDump(const frmBrisko& f) { return Dump(f, true); }

std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::uint64_t StateHash(const frmBrisko& f) { return Fnv1a64(StateDump(f)); }

StatePicture::StatePicture(const std::string& dump) {
    std::size_t at = 0;
    while (at < dump.size()) {
        std::size_t end = dump.find('\n', at);
        if (end == std::string::npos) end = dump.size();
        const std::string line = dump.substr(at, end - at);
        at = end + 1;
        // Named things take two words ("object brisko"), the rest one ("clock").
        std::size_t cut = line.find(' ');
        const std::string kind = line.substr(0, cut);
        if ((kind == "object" || kind == "field" || kind == "timer" || kind == "menu") && cut != std::string::npos)
            cut = line.find(' ', cut + 1);
        if (cut == std::string::npos)
            entries_.emplace_back(line, "");
        else
            entries_.emplace_back(line.substr(0, cut), line.substr(cut + 1));
    }
}

const std::string* StatePicture::find(const std::string& subject) const {
    for (const auto& [s, rest] : entries_)
        if (s == subject) return &rest;
    return nullptr;
}

void StatePicture::forget(const std::string& subject) {
    std::erase_if(entries_, [&subject](const auto& e) { return e.first == subject; });
}

std::string StatePicture::firstDifference(const StatePicture& after) const {
    for (const auto& [subject, rest] : entries_) {
        const std::string* now = after.find(subject);
        if (!now) return subject + ": gone";
        if (*now != rest) return subject + ": " + rest + " -> " + *now;
    }
    return "";
}

}  // namespace brisko
