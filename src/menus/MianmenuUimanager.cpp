/*
 * Moves the main menu between its screens by describing each one as data: a sound, panels to hide,
 * panels to show, panels to hide last, and a music volume. The screen methods pass such a
 * description to Switch, then store the mode or variant and ask the level selection to refresh its
 * buttons. Choosing takes two steps: a hover method marks a frame and remembers its number, and
 * the matching select method acts on that number. Loading itself is left to LevelSelection,
 * reached through Levels.
 */
#include "menus/MianmenuUimanager.h"

#include "ads/AdRequests.h"
#include "menus/LevelSelection.h"
#include "menus/MenuSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/Application.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ShowHide.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"

namespace rf {
namespace {

constexpr float kMenuVolume = 0.3f;
constexpr float kGarageVolume = 0.05f;
// A negative volume means the screen leaves the music as it is; Music returns early on it.
constexpr float kKeep = -1.f;
// Variants 0, 1 and 2 are accepted by SelectAdvancedMode.
constexpr int kAdvancedVariants = 3;

KeyValueStore& Store() { return Engine::Current().store(); }

}  // namespace

using M = MianmenuUimanager;

void MianmenuUimanager::Awake() {
    // The first menu to wake stays the shared instance; a later one does not replace it.
    if (!instance) instance = this;
    AudioListener::SetVolume(1.f);
}

void MianmenuUimanager::Start() {
    Main_Menu();
    AdRequests::CallNexadBanner();
    // Time scale, volume and listener pause are global and outlast a scene, so a menu entered from
    // a paused game would otherwise stay silent and frozen.
    Time::SetTimeScale(1.f);
    AudioListener::SetVolume(1.f);
    AudioListener::SetPause(false);
}

void MianmenuUimanager::Update() {
    // Repeated every frame, so a cursor hidden or locked by other code comes back on the next one.
    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::None);
}

void MianmenuUimanager::Play(Sound sound) {
    if (sound == Sound::Click) PlayMenuClick(*this, ClickSound, "MianmenuUimanager.ClickSound");
    if (sound == Sound::Hover) PlayMenuClick(*this, ClickSound_2, "MianmenuUimanager.ClickSound_2");
}

void MianmenuUimanager::Music(float volume) {
    if (volume < 0.f) return;
    // Sets the volume of this one source; the global listener volume stays at 1.
    if (Present(static_cast<bool>(gameplay), "MianmenuUimanager.gameplay")) gameplay->volume = volume;
}

void MianmenuUimanager::Switch(const Screen& screen) {
    Play(screen.sound);
    // The order decides the result for a panel named twice: one in both show and hideAfter ends
    // hidden, and one in both hide and show ends shown.
    for (Panel panel : screen.hide) SetShown(this->*panel, false, "a panel of MianmenuUimanager");
    for (Panel panel : screen.show) SetShown(this->*panel, true, "a panel of MianmenuUimanager");
    for (Panel panel : screen.hideAfter) SetShown(this->*panel, false, "a panel of MianmenuUimanager");
    Music(screen.volume);
}

bool MianmenuUimanager::Highlight(std::vector<Ref<GameObject>>& frames, int index, const char* what) {
    // The number comes from a button in the scene. A bad one returns false before any sound or
    // change, so the hover methods leave the remembered choice and the select button alone.
    if (index < 0 || index >= static_cast<int>(frames.size())) {
        Log::Warning("MianmenuUimanager.{}: no highlight frame {} (there are {})", what, index,
                     frames.size());
        return false;
    }
    Play(Sound::Hover);
    // All frames are cleared first, which keeps at most one of them marked.
    for (const Ref<GameObject>& frame : frames) SetShown(frame, false, what);
    SetShown(frames[static_cast<size_t>(index)], true, what);
    return true;
}

// May return null after reporting it, so callers test the result before use.
LevelSelection* MianmenuUimanager::Levels() {
    LevelSelection* selection = LevelSelection::instance.Get();
    Present(selection != nullptr, "the level selection");
    return selection;
}

void MianmenuUimanager::Main_Menu() {
    Switch({Sound::Click,
            {&M::levelSelection, &M::robotSelection, &M::ModeSelection, &M::AdvancedMode,
             &M::characterSelection, &M::treeSelection, &M::treeRobot, &M::robotGarage,
             &M::treeGarage},
            {&M::Mainmenu},
            {},
            kMenuVolume});
}

// The select buttons are hidden last and come back only through a hover, so the player has to mark
// a mode again after returning here.
void MianmenuUimanager::Mode_Selection() {
    Switch({Sound::Click,
            {&M::Mainmenu, &M::levelSelection, &M::robotSelection, &M::CustomSelection,
             &M::characterSelection, &M::AdvancedMode},
            {&M::ModeSelection},
            {&M::Selectbtn, &M::Selectairbtn, &M::treeSelection, &M::treeRobot},
            kMenuVolume});
    AdRequests::CallNexad_Polyad_Interstitial();
}

void MianmenuUimanager::SelectMode_Hover(int mode) {
    if (!Highlight(SelectHover, mode, "SelectHover")) return;
    SetShown(Selectbtn, true, "MianmenuUimanager.Selectbtn");
    // Remembered only; nothing is stored or opened until SelectMode.
    modenumber = mode;
}

void MianmenuUimanager::SelectMode() {
    // The tank and free modes go straight to a loading dialog, so the mode panel stays up behind
    // it. It has to be hidden here for the air and advanced modes, because their screens do not
    // list it among the panels they hide.
    if (modenumber != kTankMode && modenumber != kFreeMode)
        SetShown(ModeSelection, false, "MianmenuUimanager.ModeSelection");
    switch (modenumber) {
        case kClassicMode: Classic_Mode(kClassicMode); break;
        case kTankMode:
            if (LevelSelection* selection = Levels()) selection->HighwayMode();
            break;
        case kAirMode: Air_Custom_Selection(); break;
        case kAdvancedMode: Advanced_Selection(); break;
        case kFreeMode:
            if (LevelSelection* selection = Levels()) selection->FreeMode();
            break;
        default: break;
    }
}

void MianmenuUimanager::Classic_Mode(int mode) {
    // The panel is shown before the refresh, so the buttons refresh on a visible panel.
    Switch({Sound::Click,
            {&M::Mainmenu, &M::robotSelection, &M::characterSelection, &M::ModeSelection},
            {&M::levelSelection},
            {},
            kKeep});
    // Any other mode number still opens the level list, but the stored mode and the buttons remain
    // as they were.
    if (mode != kClassicMode && mode != kTankMode) return;
    Store().SetInt(keys::kMode, mode);
    if (LevelSelection* selection = Levels()) {
        // Each mode has its own unlock counter, so the refresh must match the mode just stored.
        if (mode == kTankMode)
            selection->UnlockLevels_TankMode();
        else
            selection->UnlockLevels();
    }
}

void MianmenuUimanager::Air_Custom_Selection() {
    Switch({Sound::Click,
            {&M::Mainmenu, &M::robotSelection, &M::characterSelection},
            {&M::CustomSelection},
            {},
            kKeep});
    // The air mode is stored at this step; AirMode_Selection later adds only the variant, so a
    // path that skips this screen keeps the previous mode.
    Store().SetInt(keys::kMode, kAirMode);
}

void MianmenuUimanager::airMode_Hover(int mode) {
    if (!Highlight(SelectairHover, mode, "SelectairHover")) return;
    SetShown(Selectairbtn, true, "MianmenuUimanager.Selectairbtn");
    // Holds the air variant in spite of its name; the advanced choice is kept in advnumber.
    advancednumber = mode;
}

void MianmenuUimanager::SelectAirMode() {
    // Two clips are started: the hover sound here and the click from the Switch in
    // AirMode_Selection.
    Play(Sound::Hover);
    AirMode_Selection(advancednumber);
}

void MianmenuUimanager::AirMode_Selection(int air) {
    // CustomSelection stays shown under the level list, as in the game.
    Switch({Sound::Click,
            {&M::robotSelection, &M::ModeSelection, &M::characterSelection},
            {&M::levelSelection},
            {},
            kKeep});
    if (LevelSelection* selection = Levels()) selection->UnlockLevels_Air();
    Store().SetInt(keys::kAir, air);
}

// Only opens the variant panel. The mode is not stored until a variant is confirmed, so leaving
// from here keeps the earlier one.
void MianmenuUimanager::Advanced_Selection() {
    Switch({Sound::Click, {&M::Mainmenu, &M::robotSelection}, {&M::AdvancedMode}, {}, kKeep});
}

void MianmenuUimanager::AdvancedMode_Hover(int mode) {
    if (!Highlight(SelectadvancedHover, mode, "SelectadvancedHover")) return;
    SetShown(Selectaadvancedbtn, true, "MianmenuUimanager.Selectaadvancedbtn");
    advnumber = mode;
}

void MianmenuUimanager::SelectAdvancedMode() {
    Play(Sound::Hover);
    // With three variants, a marked frame 3 plays the hover sound and goes no further.
    if (advnumber >= 0 && advnumber < kAdvancedVariants) AdvancedMode_Selection(advnumber);
}

void MianmenuUimanager::AdvancedMode_Selection(int advanced) {
    Switch({Sound::Click,
            {&M::robotSelection, &M::characterSelection, &M::Mainmenu, &M::AdvancedMode},
            {&M::levelSelection},
            {},
            kKeep});
    // The refresh reads the advanced counter directly and does not depend on the stored mode, so
    // it can come before the two writes.
    if (LevelSelection* selection = Levels()) selection->UnlockLevels_Advanced();
    Store().SetInt(keys::kMode, kAdvancedMode);
    Store().SetInt(keys::kAdvanced, advanced);
}

// Mirrors Tree_Selection: each one hides the other's panels and garage, so the two garages are not
// left on together. Both lower the music from 0.3 to 0.05.
void MianmenuUimanager::Robot_Selection() {
    Switch({Sound::Click,
            {&M::Mainmenu, &M::levelSelection, &M::AdvancedMode, &M::ModeSelection},
            {&M::robotSelection, &M::characterSelection, &M::robotGarage},
            {&M::treeGarage, &M::treeSelection, &M::treeRobot},
            kGarageVolume});
    // Asked for after the panels have been switched, as in Mode_Selection.
    AdRequests::CallNexad_Polyad_Interstitial();
}

void MianmenuUimanager::Tree_Selection() {
    Switch({Sound::Click,
            {&M::Mainmenu, &M::levelSelection, &M::AdvancedMode, &M::ModeSelection,
             &M::robotSelection, &M::characterSelection, &M::robotGarage},
            {&M::treeGarage, &M::treeSelection, &M::treeRobot},
            {},
            kGarageVolume});
}

// Leads back to the main panel, not to a level list, with no click and no change of music.
void MianmenuUimanager::Level_Selection_2() {
    Switch({Sound::None,
            {&M::levelSelection, &M::robotSelection, &M::ModeSelection, &M::characterSelection},
            {&M::Mainmenu},
            {},
            kKeep});
}

// Differs from showexitpanel only in asking for an interstitial; neither quits, which is left to
// ExitYes.
void MianmenuUimanager::ExitGame() {
    SetShown(Exitpanel, true, "MianmenuUimanager.Exitpanel");
    AdRequests::CallNexad_Polyad_Interstitial();
}

void MianmenuUimanager::showexitpanel() { SetShown(Exitpanel, true, "MianmenuUimanager.Exitpanel"); }
void MianmenuUimanager::close() { SetShown(Exitpanel, false, "MianmenuUimanager.Exitpanel"); }
void MianmenuUimanager::ExitYes() { Application::Quit(); }

void MianmenuUimanager::MoreBtn() {
    Play(Sound::Click);
    Device::OpenURL(developerPage);
}

// The address comes from the caller, unlike MoreBtn and Rateus, which open the pages held in this
// object's fields.
void MianmenuUimanager::MoreGames(std::string url) {
    Play(Sound::Click);
    Device::OpenURL(url);
}

void MianmenuUimanager::Rateus() {
    Play(Sound::Click);
    Device::OpenURL(storePage);
}

const OpTable* MianmenuUimanager::Operations() const {
    // A static local, so it is filled once and the returned pointer stays valid until the program
    // ends. A method left out of the chain cannot be found by name through this table.
    static const OpTable table = OpTable::For<M>()
                                     .Add("Main_Menu", &M::Main_Menu)
                                     .Add("Mode_Selection", &M::Mode_Selection)
                                     .Add("SelectMode_Hover", &M::SelectMode_Hover)
                                     .Add("SelectMode", &M::SelectMode)
                                     .Add("Classic_Mode", &M::Classic_Mode)
                                     .Add("Air_Custom_Selection", &M::Air_Custom_Selection)
                                     .Add("airMode_Hover", &M::airMode_Hover)
                                     .Add("SelectAirMode", &M::SelectAirMode)
                                     .Add("AirMode_Selection", &M::AirMode_Selection)
                                     .Add("Advanced_Selection", &M::Advanced_Selection)
                                     .Add("AdvancedMode_Hover", &M::AdvancedMode_Hover)
                                     .Add("SelectAdvancedMode", &M::SelectAdvancedMode)
                                     .Add("AdvancedMode_Selection", &M::AdvancedMode_Selection)
                                     .Add("Robot_Selection", &M::Robot_Selection)
                                     .Add("Tree_Selection", &M::Tree_Selection)
                                     .Add("Level_Selection_2", &M::Level_Selection_2)
                                     .Add("ExitGame", &M::ExitGame)
                                     .Add("showexitpanel", &M::showexitpanel)
                                     .Add("close", &M::close)
                                     .Add("ExitYes", &M::ExitYes)
                                     .Add("MoreBtn", &M::MoreBtn)
                                     .Add("MoreGames", &M::MoreGames)
                                     .Add("Rateus", &M::Rateus);
    return &table;
}

}  // namespace rf
