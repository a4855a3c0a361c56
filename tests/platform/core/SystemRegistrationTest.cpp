/*
 * Checks that render and UI registries list a component exactly while it is active, with the same
 * two tests run for each kind in a table. One test takes a component through the ways of becoming
 * inactive: disabled, object off, inactive parent, destroyed. The other passes a copy in and out
 * of an object pool. Each check asks the registry again, so it sees the state right after the call
 * before it, mostly without a frame in between.
 */
#include "platform/core/GameObject.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/ObjectPool.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace rf::test {
namespace {

// A kind of component some system keeps a list of, and how to ask the system.
struct Member {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    std::string name;
    std::function<Component&(GameObject&)> add;
    // A function and not a stored list, because the answer changes in the course of a test.
    std::function<std::vector<const Component*>()> listed;
};

// Copies the set into base class pointers, so that sets of different component types can be
// compared in one way.
template <typename T>
std::vector<const Component*> Listed(const ActiveSet<T>& set) {
    return {set.items().begin(), set.items().end()};
}

// A new row is all a further kind needs to get both tests. The registries are reached only when a
// lambda runs, not while this table is built before main.
const Member kMembers[] = {
    {"Mesh", [](GameObject& o) -> Component& { return o.AddComponent<MeshRenderer>(); },
     [] { return Listed(DrawRegistry::Get().meshes); }},
    {"Particles", [](GameObject& o) -> Component& { return o.AddComponent<ParticleSystem>(); },
     [] { return Listed(DrawRegistry::Get().particles); }},
    {"BlobShadow", [](GameObject& o) -> Component& { return o.AddComponent<BlobShadow>(); },
     [] { return Listed(DrawRegistry::Get().shadows); }},
    {"Canvas", [](GameObject& o) -> Component& { return o.AddComponent<Canvas>(); },
     [] { return Listed(UiRegistry::Get().canvases); }},
    {"Button", [](GameObject& o) -> Component& { return o.AddComponent<Button>(); },
     [] { return Listed(UiRegistry::Get().buttons); }},
    {"Image", [](GameObject& o) -> Component& { return o.AddComponent<Image>(); },
     [] { return Listed(UiRegistry::Get().images); }},
    {"RectTransform", [](GameObject& o) -> Component& { return o.AddComponent<RectTransform>(); },
     [] { return Listed(UiRegistry::Get().rects); }},
    {"RawImage", [](GameObject& o) -> Component& { return o.AddComponent<RawImage>(); },
     [] { return Listed(UiRegistry::Get().rawImages); }},
    {"Text", [](GameObject& o) -> Component& { return o.AddComponent<Text>(); },
     [] { return Listed(UiRegistry::Get().texts); }},
    {"MiniMap", [](GameObject& o) -> Component& { return o.AddComponent<MiniMap>(); },
     [] { return Listed(UiRegistry::Get().maps); }},
    {"MiniMapMarker", [](GameObject& o) -> Component& { return o.AddComponent<MiniMapMarker>(); },
     [] { return Listed(UiRegistry::Get().markers); }},
};

class SystemRegistrationTest : public ::testing::TestWithParam<Member> {
protected:
    bool Listed(const Component* c) const {
        const auto list = GetParam().listed();
        // Exactly one: a component registered twice fails just as a missing one does.
        return std::count(list.begin(), list.end(), c) == 1;
    }
};

TEST_P(SystemRegistrationTest, AComponentIsInItsSystemExactlyWhileItIsActive) {
    TestWorld world;
    const Member& m = GetParam();
    GameObject* o = nullptr;
    GameObject* off = nullptr;
    Component* c = nullptr;
    world.Load("Registration", [&] {
        o = &GameObject::Create("Member");
        c = &m.add(*o);
        off = &GameObject::Create("Switched off");
        // Stays inactive throughout and serves later as the parent that switches the member off.
        off->SetActive(false);
    });
    EXPECT_TRUE(Listed(c));

    c->SetEnabled(false);
    EXPECT_FALSE(Listed(c)) << "disabled";
    c->SetEnabled(true);
    EXPECT_TRUE(Listed(c)) << "enabled again";

    o->SetActive(false);
    EXPECT_FALSE(Listed(c)) << "object inactive";
    o->SetActive(true);
    EXPECT_TRUE(Listed(c));

    // The object's own active flag is not touched here; moving it in the hierarchy alone has to
    // take it off the list, and moving it back has to restore it.
    o->transform().SetParent(&off->transform());
    EXPECT_FALSE(Listed(c)) << "under an inactive parent";
    o->transform().SetParent(nullptr);
    EXPECT_TRUE(Listed(c)) << "back at the root";

    Destroy(o);
    EXPECT_TRUE(Listed(c)) << "destruction comes at the end of the frame";
    world.Step();
    // The component no longer exists, so its pointer is only compared with the list's entries,
    // never followed.
    EXPECT_FALSE(Listed(c)) << "destroyed";
    // Also catches an entry left behind under some other address.
    EXPECT_TRUE(m.listed().empty());
}

TEST_P(SystemRegistrationTest, APooledCopyIsInItsSystemOnlyWhileHandedOut) {
    TestWorld world;
    const Member& m = GetParam();
    Component* c = nullptr;
    // Each run of the template overwrites c, so c belongs to the copy under test only as long as
    // the pool builds no second one.
    const Prefab prefab{"Pooled", [&]() -> GameObject& {
                            GameObject& copy = GameObject::Create("Pooled");
                            c = &m.add(copy);
                            return copy;
                        }};
    world.Load("Pool", [&] { ObjectPool::Prewarm(prefab, 1); });
    // Prewarm has built the copy, yet a copy that waits must not be drawn or laid out, so it is
    // not listed.
    EXPECT_FALSE(Listed(c)) << "waiting in the pool";
    GameObject* copy = ObjectPool::Get(prefab, {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Listed(c)) << "handed out";
    ObjectPool::Return(copy);
    EXPECT_FALSE(Listed(c)) << "returned";
    // The same copy has to come back; with a new one, the check that follows would be about a
    // different component.
    EXPECT_TRUE(ObjectPool::Get(prefab, {0, 0, 0}) == copy);
    EXPECT_TRUE(Listed(c)) << "handed out again";
}

INSTANTIATE_TEST_SUITE_P(Systems, SystemRegistrationTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) { return info.param.name; });

}  // namespace
}  // namespace rf::test
