// The browser page's view of the game, for the page itself and for the browser test:
// robotforms_state() returns the same summary the desktop prints at the end of a run
// (scene, level or menu report) with the player's and the active enemies' positions
// added, as JSON text.
// robotforms_ui() lists what the player can touch: every button a touch on its
// centre reaches (with its label) and the joystick pad, as rectangles of the reference canvas (origin
// bottom-left), with the canvas's reference size, so the page's scale is applied by
// the reader. Only the browser build has these; the desktop reads the summary line.
#ifdef __EMSCRIPTEN__
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointer.h"
#include "scenes/MenuReport.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

extern "C" EMSCRIPTEN_KEEPALIVE const char* robotforms_state() {
    using namespace rf;
    static std::string text;
    if (Engine::CurrentOrNull() == nullptr) return "{}";
    nlohmann::json state = SceneReport();
    state["scene"] = Engine::Current().activeScene().name();
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        const glm::vec3 p = player->transform().position();
        state["player"] = {p.x, p.y, p.z};
    }
    nlohmann::json enemies = nlohmann::json::array();
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
        const glm::vec3 p = enemy->transform().position();
        enemies.push_back({p.x, p.y, p.z});
    }
    state["enemies"] = enemies;
    text = state.dump();
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* robotforms_ui() {
    using namespace rf;
    static std::string text;
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) return "{}";
    nlohmann::json items = nlohmann::json::array();
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const Button* button = o.GetComponent<Button>();
        const RectTransform* rect = o.GetComponent<RectTransform>();
        const Rect r = rect ? rect->WorldRect() : Rect{};
        const glm::vec2 centre{r.x + r.width / 2.f, r.y + r.height / 2.f};
        // A button counts where a touch on its centre reaches it (nothing covers it).
        const bool touchable = button && UiPointer::ButtonAt(centre) == button;
        if (rect && (touchable || o.name == "Joystick")) {
            const Text* label = o.GetComponentInChildren<Text>();
            items.push_back({{"name", o.name}, {"label", label ? label->text : ""},
                             {"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}});
        }
        for (Transform* child : o.transform().children()) walk(child->gameObject());
    };
    for (GameObject* root : engine->activeScene().GetRootGameObjects()) walk(*root);
    for (GameObject* root : engine->persistentScene().GetRootGameObjects()) walk(*root);
    const glm::vec2 reference = Canvas::ReferenceSize();
    text = nlohmann::json{{"reference", {reference.x, reference.y}}, {"items", items}}.dump();
    return text.c_str();
}
#endif
