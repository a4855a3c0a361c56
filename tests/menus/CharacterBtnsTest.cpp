/*
 * Checks that the level's transformation buttons carry the icons that go with the saved robot and
 * level. Both keys are stored before the scene opens, and the first and last icons are then
 * compared as a sample of the set.
 */
#include "level/GameManager.h"
#include "menus/CharacterBtns.h"
#include "platform/ui/Image.h"
#include "progress/SaveKeys.h"
#include "menus/MenuFixture.h"

namespace rf::test {
namespace {

struct IconCase {
    const char* name;
    int vehicleIndex;
    // Counted from zero, so 1 means the second level.
    int level;
    const char* firstIcon;
    const char* lastIcon;
};

class CharacterBtnsTest : public MenuFixture, public ::testing::WithParamInterface<IconCase> {};

// In the level scene as the menus leave it: the transformation buttons show the icons
// of the chosen robot, the second level always robot 1's.
TEST_P(CharacterBtnsTest, TransformButtonsShowTheChosenRobotsForms) {
    const IconCase& c = GetParam();
    store().SetInt(keys::kVehicleIndex, c.vehicleIndex);
    store().SetInt(keys::kCurrentLevel, c.level);
    Open("GamePlay");
    CharacterBtns& icons = *CharacterBtns::instance;
    EXPECT_EQ(icons.transform1->sprite, c.firstIcon);
    EXPECT_EQ(icons.transform4->sprite, c.lastIcon);
    // The icon field must point to the picture on the real button, not to another image with the
    // same sprite.
    EXPECT_EQ(icons.transform1.Get(), Named("ToCAR")->GetComponent<Image>());
}

// On level 1 the saved robot makes no difference: 0 and 2 both give car and bike. On level 4 the
// choice counts again, and an index of 7 shows the same icons as robot 3.
INSTANTIATE_TEST_SUITE_P(Robots, CharacterBtnsTest,
                         ::testing::Values(IconCase{"Beasts", 0, 0, "icon_lion", "icon_wolf"},
                                           IconCase{"Flyers", 2, 0, "icon_heli", "icon_dragon"},
                                           IconCase{"SecondLevelIsAlwaysRobotOne", 2, 1, "icon_car", "icon_bike"},
                                           IconCase{"FirstRobotOnTheSecondLevel", 0, 1, "icon_car", "icon_bike"},
                                           IconCase{"Workers", 3, 4, "icon_excavator", "icon_bus"},
                                           IconCase{"DamagedIndex", 7, 0, "icon_excavator", "icon_bus"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf::test
