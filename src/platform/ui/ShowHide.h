#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace rf {

class Component;
class GameObject;
class Text;
class Transform;

// Shows or hides an object the level controllers were given in the scene. A missing
// one (never set, or destroyed) is skipped with one log line naming the field, and
// play goes on.
void SetShown(const Ref<GameObject>& object, bool shown, std::string_view field);
void SetShown(const Ref<Transform>& object, bool shown, std::string_view field);
// The same for the object that carries a component (an image, a text).
void SetShown(Component* component, bool shown, std::string_view field);
// Sets a text; a missing one is skipped the same way.
void SetLabel(const Ref<Text>& text, std::string value, std::string_view field);
// Whether a field is set, logging once which one is missing when not.
bool Present(bool present, std::string_view field);

}  // namespace rf
