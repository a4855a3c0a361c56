/*
 * Switches scene objects on or off and sets labels. Each function asks Present first, so a missing
 * reference is logged and never dereferenced.
 */
#include "platform/ui/ShowHide.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/ui/Text.h"

namespace rf {

bool Present(bool present, std::string_view field) {
    if (!present) LogOnce(std::string(field) + " is missing in the scene; that step is skipped");
    return present;
}

void SetShown(const Ref<GameObject>& object, bool shown, std::string_view field) {
    if (Present(static_cast<bool>(object), field)) object->SetActive(shown);
}

void SetShown(const Ref<Transform>& object, bool shown, std::string_view field) {
    if (Present(static_cast<bool>(object), field)) object->gameObject().SetActive(shown);
}

void SetShown(Component* component, bool shown, std::string_view field) {
    // The whole object is switched, not just this component, so whatever else sits on it is
    // affected too.
    if (Present(component != nullptr, field)) component->gameObject().SetActive(shown);
}

// A missing label leaves the value unused.
void SetLabel(const Ref<Text>& text, std::string value, std::string_view field) {
    if (Present(static_cast<bool>(text), field)) text->SetText(std::move(value));
}

}  // namespace rf
