// A hit box is invisible; what the player sees are its costumes, which the
// owning timer moves onto the hit box every tick.
#pragma once

#include <initializer_list>

#include "forms/forms.h"

namespace brisko {

// Puts every costume on the hit box's place, Top before Left, one after another.
inline void FollowHitBox(const forms::SceneObject& hitBox, std::initializer_list<forms::SceneObject*> costumes) {
    for (forms::SceneObject* c : costumes) {
        c->Top = hitBox.Top;
        c->Left = hitBox.Left;
    }
}

}  // namespace brisko
