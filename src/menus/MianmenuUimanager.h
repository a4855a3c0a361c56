#pragma once

#include "ads/StoreLinks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace rf {

class AudioSource;
class LevelSelection;

// The menu scene's panel switcher: the title screen, the mode chooser with its
// highlight frames, the air and advanced variant choosers, the level, robot and tree
// panels and the exit dialog. It writes "mode" and the variants ("air", "advanced")
// and hands over to the level selection (through LevelSelection::instance), which
// writes the level and loads the scene. It asks for a banner when the scene starts
// and for an interstitial on entering the mode chooser and the robot panel and on
// exit.
//
// The highlight numbers come from the buttons: a number with no highlight frame is
// logged and does nothing else.
class MianmenuUimanager : public Behaviour {
public:
    // The first one made wins.
    static inline Ref<MianmenuUimanager> instance;

    Ref<LevelSelection> levels;  // set in the scene; the calls go through its instance
    Ref<GameObject> Mainmenu, levelSelection, robotSelection, characterSelection, treeSelection,
        treeRobot, ModeSelection, AdvancedMode, CustomSelection, robotGarage, treeGarage;
    AudioClipRef ClickSound, ClickSound_2;
    Ref<GameObject> Exitpanel;
    Ref<AudioSource> gameplay;  // the menu music
    // Shown by the rewarded-video offer when it grants coins, never by this component.
    Ref<GameObject> congratsPanel;
    int modenumber = 0;
    std::vector<Ref<GameObject>> SelectHover;
    Ref<GameObject> Selectbtn;
    int advancednumber = 0;
    std::vector<Ref<GameObject>> SelectairHover;
    Ref<GameObject> Selectairbtn;
    int advnumber = 0;
    std::vector<Ref<GameObject>> SelectadvancedHover;
    Ref<GameObject> Selectaadvancedbtn;
    // Configuration: the maker's page in the store, and this game's own page.
    std::string developerPage{kDeveloperPage};
    std::string storePage = StorePage();

    void Awake() override;
    void Start() override;
    void Update() override;

    void Main_Menu();
    void Mode_Selection();
    void SelectMode_Hover(int mode);
    void SelectMode();
    void Classic_Mode(int mode);
    void Air_Custom_Selection();
    void airMode_Hover(int mode);
    void SelectAirMode();
    void AirMode_Selection(int air);
    void Advanced_Selection();
    void AdvancedMode_Hover(int mode);
    void SelectAdvancedMode();
    void AdvancedMode_Selection(int advanced);
    void Robot_Selection();
    void Tree_Selection();
    void Level_Selection_2();
    void ExitGame();
    void showexitpanel();
    void close();
    void ExitYes();
    void MoreBtn();
    void MoreGames(std::string url);
    void Rateus();

    const OpTable* Operations() const override;

private:
    using Panel = Ref<GameObject> MianmenuUimanager::*;
    enum class Sound { None, Click, Hover };
    // One switch of panels: the sound, what is hidden, what is shown, what is hidden
    // after that, and the music volume (negative: unchanged).
    struct Screen {
        Sound sound;
        std::vector<Panel> hide, show, hideAfter;
        float volume;
    };
    void Switch(const Screen& screen);
    void Play(Sound sound);
    void Music(float volume);
    // Hides every frame of `frames` and shows the one at `index`; false (and a log
    // line, nothing else) when there is no such frame.
    bool Highlight(std::vector<Ref<GameObject>>& frames, int index, const char* what);
    LevelSelection* Levels();
};

}  // namespace rf
