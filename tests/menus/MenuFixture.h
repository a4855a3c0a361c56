#pragma once

#include "ads/AdRequests.h"
#include "menus/LevelSelection.h"
#include "menus/MianmenuUimanager.h"
#include "menus/TreeSelection.h"
#include "menus/VehicleSelection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace rf::test {

// The shipped scenes, loaded by name as the game loads them, with lookups of their
// objects by name (shown or hidden, in the scene or kept across loads).
class MenuFixture : public ::testing::Test {
protected:
    TestWorld world;
    static constexpr float kFrame = 0.02f;

    MenuFixture() { RegisterGameScenes(world.engine()); }

    KeyValueStore& store() { return world.engine().store(); }
    int Int(std::string_view key) { return store().GetInt(key, 0); }

    // Loads the scene at once and runs its first frame (every Start).
    void Open(std::string_view scene) {
        const SceneEntry* entry = world.engine().FindScene(scene);
        ASSERT_NE(entry, nullptr) << scene;
        ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
        world.Step(kFrame);
    }
    std::string SceneName() { return SceneManager::GetActiveScene().name(); }
    // Frames until the scene in play is `name`.
    bool ReachScene(std::string_view name, float seconds = 10.f) {
        return world.RunUntil([&] { return SceneName() == name; }, static_cast<int>(seconds / kFrame), kFrame);
    }

    static GameObject* Named(std::string_view name, const GameObject* under = nullptr) {
        Engine& engine = Engine::Current();
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
            for (GameObject* object : scene->Objects())
                if (object->name == name && (!under || IsUnder(*object, *under))) return object;
        return nullptr;
    }
    static bool Shown(std::string_view name, const GameObject* under = nullptr) {
        GameObject* object = Named(name, under);
        return object && object->activeInHierarchy();
    }
    // Clicks the button of that name (under `under` when given), as a touch would.
    static bool Press(std::string_view name, const GameObject* under = nullptr) {
        GameObject* object = Named(name, under);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        return button && button->Click();
    }

    static MianmenuUimanager& Menu() { return *MianmenuUimanager::instance; }
    static LevelSelection& Levels() { return *LevelSelection::instance; }
    static VehicleSelection& Robots() { return *VehicleSelection::instance; }
    static TreeSelection& Trees() { return *TreeSelection::instance; }

private:
    static bool IsUnder(const GameObject& object, const GameObject& root) {
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (&t->gameObject() == &root) return true;
        return false;
    }
};

}  // namespace rf::test
