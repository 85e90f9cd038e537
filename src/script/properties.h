// What a script may reach in the game: the procedures it may call, and the
// properties and fields it may read and write, by name.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/frmBrisko.h"

namespace brisko::script {

struct Procedure {
    int argc;
    bool stringLast;  // the last argument is a text (Switches' level)
    std::function<std::optional<i16>(frmBrisko&, const std::vector<i16>&, const std::string&)> run;
};

// Every procedure of the window a script may call, by name.
const std::map<std::string, Procedure>& Procedures();

// The writable and readable properties of one named thing of the window.
struct PropertyRef {
    enum Type { Float, Bool, String } type = Float;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<std::string()> getString;
    std::function<void(const std::string&)> setString;
};

// A property of a scene object, a timer, a menu item or the window, or
// nothing with the reason in `why`.
std::optional<PropertyRef> FindProperty(frmBrisko& f, const std::string& object, const std::string& prop,
                                        std::string& why);
// A game field by name, or null.
i16* FindField(frmBrisko& f, const std::string& name);

}  // namespace brisko::script
