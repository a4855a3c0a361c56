#include "menus/MenuFixture.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Text.h"
#include "scenes/ControlBindings.h"

namespace rf::test {
namespace {

class SettingsPanelTest : public MenuFixture {
protected:
    std::string Value(const char* name) { return Named(name)->GetComponent<Text>()->text; }
};

// A new player hears everything at full volume; the settings change in steps, are
// saved through the profile store's keys and reach the sound at once, and opening
// the dialog again shows what was saved.
TEST_F(SettingsPanelTest, SettingsAreSavedAndHeardAtOnce) {
    Open("MainMenu");
    EXPECT_FALSE(Shown("SettingsDialog"));
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_TRUE(Shown("SettingsDialog"));
    EXPECT_EQ(Value("MusicValue"), "100%");
    EXPECT_EQ(Value("SoundValue"), "100%");
    EXPECT_EQ(Value("TouchValue"), "5");

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("MusicDown"));
    ASSERT_TRUE(Press("SoundUp"));  // already at the top: stays
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press("TouchUp"));
    EXPECT_EQ(Value("MusicValue"), "70%");
    EXPECT_EQ(Value("SoundValue"), "100%");
    EXPECT_EQ(Value("TouchValue"), "10");
    EXPECT_FLOAT_EQ(store().GetFloat("MusicSensitivity"), 0.7f);
    EXPECT_EQ(store().GetInt("TouchSensitivity"), 10);
    EXPECT_FLOAT_EQ(Audio::musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(Audio::soundVolume(), 1.f);

    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Press("SoundDown"));
    EXPECT_FLOAT_EQ(store().GetFloat("SoundSensitivity"), 0.f);
    ASSERT_TRUE(Press("SettingsClose"));
    EXPECT_FALSE(Shown("SettingsDialog"));
    EXPECT_FALSE(Press("MusicUp"));  // a closed dialog takes no presses
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_EQ(Value("SoundValue"), "0%");
    EXPECT_EQ(Value("MusicValue"), "70%");
}

// A damaged value in the save is shown and used within range, not as it stands.
TEST_F(SettingsPanelTest, AValueOutOfRangeInTheSaveIsBroughtIntoRange) {
    store().SetFloat("MusicSensitivity", 7.f);
    store().SetInt("TouchSensitivity", -3);
    Open("MainMenu");
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_EQ(Value("MusicValue"), "100%");
    EXPECT_EQ(Value("TouchValue"), "1");
    ASSERT_TRUE(Press("MusicDown"));
    EXPECT_FLOAT_EQ(store().GetFloat("MusicSensitivity"), 0.9f);
}

TEST_F(SettingsPanelTest, TheControlsDialogListsEveryControl) {
    Open("MainMenu");
    ASSERT_TRUE(Press("ControlsButton"));
    EXPECT_TRUE(Shown("ControlsDialog"));
    const std::string table = Value("ControlsTable");
    EXPECT_EQ(table, ControlBindings::PanelText());
    for (const char* control : {"move", "look around", "main attack", "missile", "climb", "into the dragon", "pause"})
        EXPECT_NE(table.find(control), std::string::npos) << control;
    ASSERT_TRUE(Press("ControlsClose"));
    EXPECT_FALSE(Shown("ControlsDialog"));
}

}  // namespace
}  // namespace rf::test
