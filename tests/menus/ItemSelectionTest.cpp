/*
 * Drives the robot and tree selection panels of the main menu: browsing, locked items, prices and
 * purchases. Enter opens the menu at one panel, and the tests then press its buttons or call its
 * selection methods. Each choice shows up both in the panel's vIndex and in a saved key, and the
 * tests compare the two. The last test carries a purchase through to a save file and reads it
 * back.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "progress/SaveKeys.h"
#include "menus/MenuFixture.h"

#include <filesystem>

namespace rf::test {
namespace {

class ItemSelectionTest : public MenuFixture {
protected:
    // Compares through string_view because == on two char pointers would compare addresses, not
    // text. Any name other than "robotSelection" opens the trees.
    void Enter(const char* panel) {
        Open("MainMenu");
        if (std::string_view(panel) == "robotSelection")
            Menu().Robot_Selection();
        else
            Menu().Tree_Selection();
        world.Step(kFrame);
    }
    // Both panels have buttons with the same names, such as Right and BuyButton, so the search is
    // limited to one panel.
    bool PressIn(const char* panel, const char* button) { return Press(button, Named(panel)); }
    // Reads the object's own switch, whatever the state of its parents. An object that is not
    // found counts as not shown.
    static bool ShownSelf(std::string_view name, const GameObject* under = nullptr) {
        GameObject* object = Named(name, under);
        return object && object->activeSelf();
    }
};

// The saved 2 and 4 differ from the expected 0, so the test can tell a reset from keys that were
// never touched.
TEST_F(ItemSelectionTest, EveryVisitStartsWithTheFirstRobotAndTreeChosenAndUnlocked) {
    store().SetInt(keys::kVehicleIndex, 2);
    store().SetInt(keys::kTreeIndex, 4);
    Enter("robotSelection");
    EXPECT_EQ(Int(keys::kVehicleIndex), 0);
    EXPECT_EQ(Int(keys::kTreeIndex), 0);
    EXPECT_TRUE(Shown("ContinueButton", Named("robotSelection")));
    EXPECT_FALSE(ShownSelf("BuyButton", Named("robotSelection")));
    EXPECT_TRUE(Shown("robotGarage"));
    EXPECT_TRUE(Shown("characterSelection"));
    EXPECT_FALSE(Shown("treeGarage"));
    // One second in, only the robot on show keeps its preview.
    world.Run(1.1f);
    EXPECT_TRUE(Shown("RobotPreview_0"));
    EXPECT_FALSE(Shown("RobotPreview_1"));
}

TEST_F(ItemSelectionTest, RobotArrowsWrapThroughThreeRobotsWithTheirPowersAndModels) {
    Enter("robotSelection");
    // Three presses from robot 0 go to 1, 2 and back to 0. After each one the index, the saved
    // key, the powers and the preview must agree.
    for (int expected : {1, 2, 0}) {
        ASSERT_TRUE(PressIn("robotSelection", "Right"));
        world.Step(kFrame);
        EXPECT_EQ(Robots().vIndex, expected);
        EXPECT_EQ(Int(keys::kVehicleIndex), expected);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Robots().robotPowers[i]->activeSelf(), i == expected) << "powers " << i;
        EXPECT_TRUE(Shown("RobotPreview_" + std::to_string(expected)));
        // The robot as the level shows it, not a stand-in.
        EXPECT_NE(Named("RobotPreview_" + std::to_string(expected))->transform().Find("Model"), nullptr);
    }
    // Going left from 0 lands on 2, so the arrows pass over the fourth robot in this direction
    // too.
    ASSERT_TRUE(PressIn("robotSelection", "Left"));
    EXPECT_EQ(Robots().vIndex, 2);
}

TEST_F(ItemSelectionTest, TreeArrowsWrapThroughSixForms) {
    Enter("treeSelection");
    // Left from form 0 wraps to 5, the last of six; the Right further down wraps back to 0.
    ASSERT_TRUE(PressIn("treeSelection", "Left"));
    EXPECT_EQ(Trees().vIndex, 5);
    EXPECT_EQ(Int(keys::kTreeIndex), 5);
    // Each form as the level's tree model, with its name.
    world.Step(kFrame);
    EXPECT_NE(Named("TreePreview_5")->transform().Find("Model"), nullptr);
    EXPECT_EQ(Named("TreeName")->transform().Find("Name")->GetComponent<Text>()->text, "BLOSSOM");
    ASSERT_TRUE(PressIn("treeSelection", "Right"));
    EXPECT_EQ(Trees().vIndex, 0);
    world.Step(kFrame);
    EXPECT_EQ(Named("TreeName")->transform().Find("Name")->GetComponent<Text>()->text, "OAK");
}

TEST_F(ItemSelectionTest, TheFourthRobotIsReachedOnlyByItsOwnButton) {
    Enter("robotSelection");
    // Seven presses are more than two full rounds of three, so the fourth robot would have turned
    // up if the arrows could reach it.
    for (int i = 0; i < 7; ++i) {
        Robots().ButtonClick("right");
        EXPECT_NE(Robots().vIndex, 3);
    }
    ASSERT_TRUE(Press("Item_3", Named("characterSelection")));
    world.Step(kFrame);
    EXPECT_EQ(Robots().vIndex, 3);
    // A locked robot is stored too, with the buy button up and no way on.
    EXPECT_EQ(Int(keys::kVehicleIndex), 3);
    EXPECT_TRUE(Shown("BuyButton", Named("robotSelection")));
    EXPECT_FALSE(Shown("ContinueButton", Named("robotSelection")));
    EXPECT_TRUE(Shown("LockLabel_3", Named("robotSelection")));
    EXPECT_TRUE(Robots().robotPowers[3]->activeSelf());
}

TEST_F(ItemSelectionTest, AnItemNumberWithNoPreviewIsLoggedAndChangesNothing) {
    Enter("treeSelection");
    // Moves to 2 first, so that a bad number that reset the choice to 0 would be noticed.
    Trees().RobotSelection(2);
    // The valid numbers are 0 to 5: 6 is the first beyond them, -1 lies just below and 40 is far
    // outside.
    for (int bad : {6, -1, 40}) {
        Trees().RobotSelection(bad);
        EXPECT_TRUE(world.Logged("no item " + std::to_string(bad)));
    }
    EXPECT_EQ(Trees().vIndex, 2);
    EXPECT_EQ(Int(keys::kTreeIndex), 2);
    Trees().ButtonClick("sideways");  // no such button: nothing
    EXPECT_EQ(Trees().vIndex, 2);
}

struct PriceCase {
    const char* name;
    const char* panel;
    int item;
    int coins;
    // Decides which path the test takes: the purchase to its end, or the refusal with the coins
    // left alone.
    bool affordable;
};

class PurchaseTest : public ItemSelectionTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PurchaseTest, TheConfirmationShowsOnlyForEnoughCoins) {
    const PriceCase& c = GetParam();
    store().SetInt(keys::kTotalGolds, c.coins);
    Enter(c.panel);
    // Both panels are handled through their common base, so one test body covers robots and trees.
    // The casts are needed because the two branches have different types.
    ItemSelection& panel = std::string_view(c.panel) == "robotSelection"
                               ? static_cast<ItemSelection&>(Robots())
                               : static_cast<ItemSelection&>(Trees());
    panel.RobotSelection(c.item);
    ASSERT_TRUE(PressIn(c.panel, "BuyButton"));
    // Exactly one of the two dialogs opens, depending on the coins.
    EXPECT_EQ(panel.unlockDialogue->activeSelf(), c.affordable);
    EXPECT_EQ(panel.NoUnlockLevelDialogue->activeSelf(), !c.affordable);
    if (!c.affordable) {
        ASSERT_TRUE(Press("OkButton", panel.NoUnlockLevelDialogue.Get()));
        EXPECT_FALSE(panel.NoUnlockLevelDialogue->activeSelf());
        // Closing the refusal must not cost anything.
        EXPECT_EQ(Int(keys::kTotalGolds), c.coins);
        return;
    }
    ASSERT_TRUE(Press("YesButton", panel.unlockDialogue.Get()));
    // The price is taken from the panel itself; for tree 3 at 12000 coins this leaves 0.
    EXPECT_EQ(Int(keys::kTotalGolds), c.coins - panel.PriceOf(c.item));
    EXPECT_EQ(Int(panel.family().purchaseKey(c.item)), 1);
    EXPECT_TRUE(panel.NextBtn->activeSelf());
    EXPECT_FALSE(panel.unlockDialogue->activeSelf());
    // The buy buttons, lock labels and coin texts are checked only after a further frame, while
    // the saved keys and the next button are already right at the press.
    world.Step(kFrame);
    EXPECT_FALSE(panel.unlockBtns->activeSelf());
    for (const auto& label : panel.UnlockLable) EXPECT_FALSE(label->activeSelf());
    for (const auto& coin : panel.Coin) EXPECT_EQ(coin->text, " " + std::to_string(c.coins - panel.PriceOf(c.item)));
}

// Tree 3 is tried at exactly 12000 and at 11999, which fixes the border: a purchase needs at least
// the price, and coins equal to it are enough.
const PriceCase kPriceCases[] = {
    {"TreeThreeAtItsPrice", "treeSelection", 3, 12000, true},
    {"TreeThreeOneCoinShort", "treeSelection", 3, 11999, false},
    {"TreeFiveWithMore", "treeSelection", 5, 25000, true},
    {"RobotOneAtItsPrice", "robotSelection", 1, 5000, true},
    {"RobotThreeShort", "robotSelection", 3, 19999, false},
};
INSTANTIATE_TEST_SUITE_P(Prices, PurchaseTest, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole purchase through the panel's buttons, on a save file: what the player
// bought is in the file afterwards.
TEST_F(ItemSelectionTest, BuyingTreeThreeWithExactly12000CoinsIsInTheSaveFile) {
    // The random seed and this fixture's address go into the folder name, to keep runs at the same
    // time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("robotforms-shop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const auto file = dir / "save.db";
    // The file has to be in place before the coins are set and the menu opens, so that the whole
    // purchase is written to it.
    world.engine().ReplaceStore(KeyValueStore::OpenFile(file));
    store().SetInt(keys::kTotalGolds, 12000);
    Open("MainMenu");
    ASSERT_TRUE(Press("TreesButton"));
    // Three steps from tree 0 reach tree 3, which is also the number expected in the saved choice.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressIn("treeSelection", "Right"));
    ASSERT_TRUE(PressIn("treeSelection", "BuyButton"));
    ASSERT_TRUE(Press("YesButton", Trees().unlockDialogue.Get()));
    world.Step(kFrame);
    // Takes the file store out of the engine before the file is opened again, so the checks read
    // what was written and not what the running game still holds.
    world.engine().ReplaceStore(KeyValueStore::OpenInMemory());

    auto saved = KeyValueStore::OpenFile(file);
    // The default of -1 sets a missing key apart from a saved 0, which is the right total after
    // spending all 12000.
    EXPECT_EQ(saved->GetInt(keys::kTotalGolds, -1), 0);
    EXPECT_EQ(saved->GetInt("tree3", 0), 1);
    EXPECT_EQ(saved->GetInt(keys::kTreeIndex, -1), 3);
    // Closes the file before its folder is deleted; some systems refuse to remove a file that is
    // still open.
    saved.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rf::test
