#include "platform/core/GameObject.h"
#include "support/Spy.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rf::test {
namespace {

// A dialog built hidden, with a component on a child that was never shown: ending the
// scene (or destroying the dialog) must not wake that component on the way out.
TEST(TeardownTest, ObjectsUnderAHiddenParentAreNotWokenWhileTheyAreDestroyed) {
    std::vector<std::string> journal;
    Ref<GameObject> dialog;
    {
        TestWorld world;
        world.Load("Level", [&] {
            auto& d = GameObject::Create("Dialog");
            d.SetActive(false);
            GameObject::Create("Badge", &d.transform()).AddComponent<Spy>(&journal, "Badge");
            dialog = &d;
        });
        world.Step(0.02f);
        Destroy(dialog.Get());
        world.Step(0.02f);
        EXPECT_FALSE(dialog);
        world.Load("Again", [&] {
            auto& d = GameObject::Create("Dialog");
            d.SetActive(false);
            GameObject::Create("Badge", &d.transform()).AddComponent<Spy>(&journal, "Badge");
        });
    }  // the world ends with the second scene
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                             [](const std::string& line) { return line.find("Badge") != std::string::npos; }))
        << journal.front();
}

}  // namespace
}  // namespace rf::test
