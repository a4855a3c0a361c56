/*
 * Searches both lists in step, up to the shorter one's length, for an active preview; if none is
 * found the label keeps its text.
 */
#include "effects/PreviewName.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace rf {

void PreviewName::Update() {
    Text* text = label.Get();
    if (!text) return;
    for (size_t i = 0; i < previews.size() && i < names.size(); ++i)
        if (const GameObject* preview = previews[i].Get(); preview && preview->activeSelf()) {
            if (text->text != names[i]) text->text = names[i];
            return;
        }
}

}  // namespace rf
