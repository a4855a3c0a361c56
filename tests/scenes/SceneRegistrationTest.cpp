#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rf::test {
namespace {

// Every shipped scene, as its builder makes it and after a few seconds of play: what
// is drawn or hit on the screen is exactly what is active and enabled, so nothing the
// game builds (the HUD, the joystick and its knob, the minimap, the models, banners)
// is missing from the renderer's or the pointer's lists, and nothing stale is left in
// them.
class SceneRegistrationTest : public ::testing::TestWithParam<const char*> {
protected:
    template <typename T>
    static void ExpectListedExactlyWhileLive(const std::vector<GameObject*>& objects, const ActiveSet<T>& set,
                                             const char* kind) {
        size_t live = 0;
        for (GameObject* object : objects)
            for (T* c : object->GetComponents<T>()) {
                const bool listed = std::count(set.items().begin(), set.items().end(), c) == 1;
                EXPECT_EQ(listed, c->isActiveAndEnabled()) << kind << " on \"" << object->name << "\"";
                if (c->isActiveAndEnabled()) ++live;
            }
        EXPECT_EQ(set.size(), live) << kind << ": listed but in no scene";
    }
};

TEST_P(SceneRegistrationTest, WhatIsOnTheScreenIsListedWithItsSystem) {
    TestWorld world;
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene(GetParam())));
    world.Run(3.f);

    std::vector<GameObject*> objects = world.engine().activeScene().Objects();
    for (GameObject* kept : world.engine().persistentScene().Objects()) objects.push_back(kept);
    const DrawRegistry& drawn = DrawRegistry::Get();
    const UiRegistry& ui = UiRegistry::Get();
    EXPECT_FALSE(ui.canvases.empty());
    ExpectListedExactlyWhileLive(objects, drawn.meshes, "mesh");
    ExpectListedExactlyWhileLive(objects, drawn.particles, "particles");
    ExpectListedExactlyWhileLive(objects, drawn.shadows, "shadow");
    ExpectListedExactlyWhileLive(objects, ui.canvases, "canvas");
    ExpectListedExactlyWhileLive(objects, ui.buttons, "button");
    ExpectListedExactlyWhileLive(objects, ui.images, "image");
    ExpectListedExactlyWhileLive(objects, ui.rects, "rectangle");
    ExpectListedExactlyWhileLive(objects, ui.rawImages, "raw image");
    ExpectListedExactlyWhileLive(objects, ui.texts, "text");
    ExpectListedExactlyWhileLive(objects, ui.maps, "minimap");
    ExpectListedExactlyWhileLive(objects, ui.markers, "map marker");
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneRegistrationTest,
                         ::testing::Values("Startup", "Consent", "MainMenu", "GamePlay", "HighwaySunny",
                                           "LevelSelection", "CarShop"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace rf::test
