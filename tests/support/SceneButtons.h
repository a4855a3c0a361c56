#pragma once

#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"

#include <string_view>

namespace rf::test {

// A shown button of that name in the scene being played (several panels of the level
// have a "FireGuns"; only the one on show can be pressed); none when no such button
// is on show.
inline Button* ButtonNamed(std::string_view name) {
    for (GameObject* object : SceneManager::GetActiveScene().Objects())
        if (object->name == name && object->activeInHierarchy())
            if (auto* b = object->GetComponent<Button>()) return b;
    return nullptr;
}

// A tap on the shown button of that name: false when none is on show or it refused.
inline bool Press(std::string_view name) {
    Button* b = ButtonNamed(name);
    return b && b->Click();
}

// A finger put down and kept on it (pedals, fire): whether the button now reads held.
inline bool Hold(std::string_view name) {
    Button* b = ButtonNamed(name);
    if (!b) return false;
    b->PointerDown();
    return b->isPressed();
}

}  // namespace rf::test
