// A picture of everything the game window holds (every object's place, size,
// visibility and text, the menu, the timers, the focus and the game fields),
// so a test can tell that a handler changed nothing, or only what it should.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include "game/frmBrisko.h"

namespace brisko::testing {

using Snapshot = std::map<std::string, std::string>;

inline Snapshot Take(const frmBrisko& f) {
    Snapshot s;
    for (const forms::SceneObject* o : f.scene.objects()) {
        std::ostringstream v;
        v << o->Left.value() << ' ' << o->Top.value() << ' ' << o->Width.value() << ' ' << o->Height.value() << ' '
          << bool(o->Visible) << " [" << o->Caption.str() << "] [" << o->Text.str() << ']';
        s[o->name()] = v.str();
    }
    for (const forms::MenuItem* m : f.scene.menus()) s["menu " + m->name()] = m->Enabled() ? "on" : "off";
    for (const forms::Timer* t : f.clock.timers()) s["timer " + t->name()] = t->Enabled() ? "on" : "off";
    s["focus"] = f.scene.focus() ? f.scene.focus()->name() : "";
    std::ostringstream fields;
    fields << f.movedir << ' ' << f.jumpcount << ' ' << f.climbing << ' ' << f.counter << ' ' << f.pose << ' '
           << f.deathcount;
    for (int i = 0; i < 7; ++i) fields << ' ' << f.acorndir[i] << '/' << f.acornframe[i];
    s["fields"] = fields.str();
    s["window"] = std::to_string(f.Width) + " x " + std::to_string(f.Height);
    return s;
}

// The first entry that differs, or "" when both are the same.
inline std::string Diff(const Snapshot& before, const Snapshot& after) {
    for (const auto& [key, value] : before) {
        auto it = after.find(key);
        if (it == after.end()) return key + ": gone";
        if (it->second != value) return key + ": " + value + " -> " + it->second;
    }
    return "";
}

}  // namespace brisko::testing
