/*
 * Answers questions about the active scene and the persistent one without changing either. Button
 * queries start from a list cached across calls, then test each button's present state, so only
 * newly made buttons can be noticed late. Names, tags and paths are looked up afresh on each call.
 * Positions on the user interface stay in canvas reference units until a result is handed out in
 * screen pixels.
 */
#include "autopilot/SceneReader.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"

#include <algorithm>
#include <functional>

namespace rf {
namespace {

// Each axis scales by itself: with an 800 by 600 reference on a 1600 by 900 screen, (400, 300)
// becomes (800, 450).
glm::vec2 ReferenceToScreen(glm::vec2 reference) {
    const glm::vec2 size = Canvas::ReferenceSize();
    return {reference.x * static_cast<float>(Screen::width()) / size.x,
            reference.y * static_cast<float>(Screen::height()) / size.y};
}

void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    // Stopping here skips the whole subtree, as children of an inactive object are inactive in the
    // hierarchy too.
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), visit);
}

void WalkScenes(const std::function<void(GameObject&)>& visit) {
    Engine& engine = Engine::Current();
    for (GameObject* root : engine.activeScene().GetRootGameObjects()) Walk(*root, visit);
    for (GameObject* root : engine.persistentScene().GetRootGameObjects()) Walk(*root, visit);
}

}  // namespace

// Every button of the scenes in play, shown or not, found again when the scene
// changes and every 3 s (for buttons made during play): looking at the screen a
// few times a second then costs a look at the buttons alone.
const std::vector<Ref<Button>>& AllButtons() {
    // One list serves all callers, and a later call may refill it, so the returned reference
    // should not be kept or looped over across another call.
    static std::vector<Ref<Button>> buttons;
    static const Engine* owner = nullptr;
    static const Scene* scene = nullptr;
    static double foundAt = -1.0;
    Engine& engine = Engine::Current();
    const double now = engine.time().unscaledTime;
    // A time earlier than the last search means the clock started again, which would otherwise
    // keep the old list too long. With a search at 10.0, a call at 12.9 reuses the list and one at
    // 13.0 searches again.
    if (owner != &engine || scene != &engine.activeScene() || now < foundAt || now - foundAt >= 3.0) {
        owner = &engine;
        scene = &engine.activeScene();
        foundAt = now;
        buttons.clear();
        for (Scene* in : {&engine.activeScene(), &engine.persistentScene()})
            for (GameObject* object : in->Objects())
                if (Button* button = object->GetComponent<Button>()) buttons.emplace_back(button);
    }
    return buttons;
}

std::vector<SceneReader::VisibleButton> SceneReader::Buttons(const std::vector<std::string_view>& names) {
    std::vector<VisibleButton> found;
    for (const Ref<Button>& ref : AllButtons()) {
        Button* button = ref.Get();
        // The list is up to 3 s old and includes hidden buttons, so both existence and activity
        // are tested now.
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        GameObject& object = button->gameObject();
        if (std::find(names.begin(), names.end(), std::string_view(object.name)) == names.end()) continue;
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect || !button->IsClickable()) continue;
        // The hit test takes reference units, so the centre is converted only when the button is
        // stored.
        const glm::vec2 centre = rect->WorldRect().center();
        // A panel in front (a dialog's backdrop) takes the press instead.
        if (UiPointer::ButtonAt(centre) != button) continue;
        found.push_back({object.name, ReferenceToScreen(centre)});
    }
    return found;
}

const SceneReader::VisibleButton* SceneReader::Find(const std::vector<VisibleButton>& buttons,
                                                    std::string_view name) {
    for (const VisibleButton& button : buttons)
        if (button.name == name) return &button;
    // A match points into the caller's vector and lasts only while that vector is left unchanged.
    return nullptr;
}

bool SceneReader::Shown(std::string_view name) {
    bool shown = false;
    WalkScenes([&](GameObject& object) {
        // The walk cannot be stopped early; once a match is found, the remaining visits do
        // nothing.
        if (!shown && object.name == name) shown = true;
    });
    return shown;
}

GameObject* SceneReader::Named(std::string_view name) {
    Engine& engine = Engine::Current();
    // The active scene is searched first, so its object wins over a persistent one of the same
    // name.
    for (Scene* in : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* object : in->Objects())
            if (object->name == name) return object;
    return nullptr;
}

std::vector<GameObject*> SceneReader::AllTagged(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* object : GameObject::FindGameObjectsWithTag(tag))
        if (object && object->activeInHierarchy()) found.push_back(object);
    return found;
}

GameObject* SceneReader::Tagged(std::string_view tag) {
    const std::vector<GameObject*> all = AllTagged(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<glm::vec3> SceneReader::Path(const glm::vec3& from, const glm::vec3& to) {
    std::vector<glm::vec3> corners;
    NavigationSystem* navigation = Engine::Current().activeScene().FindSystem<NavigationSystem>();
    if (!navigation || !navigation->hasNavMesh()) return corners;
    // A fresh empty list drops any corners left by a failed search, since callers read empty as no
    // way.
    if (!navigation->FindPath(from, to, corners)) return {};
    return corners;
}

float SceneReader::PathLength(const glm::vec3& from, const std::vector<glm::vec3>& corners) {
    float length = 0.f;
    glm::vec3 at = from;
    for (const glm::vec3& corner : corners) {
        // Height is left out: from (0, 0, 0) to (3, 5, 4) adds 5. An empty path gives 0, so
        // callers must test for no way before comparing lengths.
        length += glm::distance(glm::vec2(at.x, at.z), glm::vec2(corner.x, corner.z));
        at = corner;
    }
    return length;
}

glm::vec3 SceneReader::CameraForward() {
    if (Camera* camera = Camera::main()) {
        glm::vec3 f = camera->transform().forward();
        f.y = 0.f;
        // A camera looking straight up or down has almost no ground-plane part to normalize, so it
        // falls through to +Z.
        if (glm::length(f) > 1e-4f) return glm::normalize(f);
    }
    return {0, 0, 1};
}

}  // namespace rf
