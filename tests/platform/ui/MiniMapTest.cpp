/*
 * Steps a small scene and checks when a minimap picks up its target's position and which markers
 * it reports. The centre changes during a step, while showing, hiding and deactivating a marker
 * are visible in the list at once.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/MiniMap.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

constexpr float kFrame = 0.02f;

// The map follows its target after the objects have moved, and shows the markers
// that are shown, until they are removed for good.
TEST(MiniMapTest, FollowsItsTargetAndShowsItsMarkers) {
    TestWorld world;
    MiniMap* map = nullptr;
    GameObject* car = nullptr;
    MiniMapMarker* marker = nullptr;
    world.Load("Map", [&] {
        map = &GameObject::Create("MiniMap").AddComponent<MiniMap>();
        car = &GameObject::Create("Car");
        marker = &GameObject::Create("EnemyMarker").AddComponent<MiniMapMarker>();
    });
    // Kept apart from the marker, whose pointer must not be used once the removal has gone
    // through; the object itself lives on.
    GameObject& markerObject = marker->gameObject();
    map->SetTarget(car);
    car->transform().SetPosition({7.f, 0.f, 9.f});
    world.Step(kFrame);
    EXPECT_EQ(map->center(), glm::vec3(7.f, 0.f, 9.f));
    map->SetTarget(nullptr);
    car->transform().SetPosition({1.f, 0.f, 1.f});
    world.Step(kFrame);
    EXPECT_EQ(map->center(), glm::vec3(7.f, 0.f, 9.f)) << "with no target the view stays";

    EXPECT_EQ(map->VisibleMarkers().size(), 1u);
    marker->Hide();
    EXPECT_TRUE(map->VisibleMarkers().empty());
    marker->Show();
    EXPECT_TRUE(marker->IsShown());
    markerObject.SetActive(false);
    EXPECT_TRUE(map->VisibleMarkers().empty()) << "a hidden object's marker is not drawn";
    // Active again first, so that the empty list below is due to the removal and not to a hidden
    // object.
    markerObject.SetActive(true);
    marker->Remove();
    EXPECT_FALSE(marker->IsShown());
    // Remove clears the shown state immediately, but the component is checked for absence after a
    // full step.
    world.Step(kFrame);
    EXPECT_TRUE(map->VisibleMarkers().empty());
    EXPECT_EQ(markerObject.GetComponent<MiniMapMarker>(), nullptr);
}

}  // namespace
}  // namespace rf::test
