// A check of a script (`expect`) weighed against the game as it stands, with
// no words written: what a program needs that only asks whether a recorded
// game held (shell/keep.h), without the runner's report.
#include <limits>

#include "game/state_dump.h"
#include "script/properties.h"
#include "script/script.h"
#include "script/words.h"

namespace brisko::script {

bool Holds(frmBrisko& f, const forms::MessageBoxes& boxes, const Command& c) {
    if (c.op != Op::Expect || c.args.empty()) return false;
    const Token& want = c.args[0];
    switch (c.target) {
        case TargetKind::Hash:
            return Lower(want.text) == HashText(StateHash(f));
        case TargetKind::Focus: {
            const forms::SceneObject* o = f.scene.focus();
            return want.text == (o ? o->name() : "none");
        }
        case TargetKind::MsgBox:
            return c.args.size() == 2 && !boxes.empty() && boxes.back().first == want.text &&
                   boxes.back().second == c.args[1].text;
        case TargetKind::Field: {
            const i16* p = FindField(f, c.name);
            const auto v = Integer(want, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max());
            return p && v && *p == *v;
        }
        case TargetKind::Property: {
            std::string why;
            const auto prop = FindProperty(f, c.name, c.property, why);
            if (!prop) return false;
            switch (prop->type) {
                case PropertyRef::Float: {
                    const auto v = Number(want);
                    return v && prop->getFloat() == static_cast<float>(*v);
                }
                case PropertyRef::Bool: {
                    const auto v = Boolean(want);
                    return v && prop->getBool() == *v;
                }
                case PropertyRef::String:
                    return prop->getString() == want.text;
            }
            return false;
        }
    }
    return false;
}

}  // namespace brisko::script
