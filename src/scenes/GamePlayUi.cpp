/*
 * Builds the play screen in code: the status bars, the caption, the clock, the controls of the
 * forms, the messages and the dialogs. BuildLevelUi makes one canvas and passes it to the helpers,
 * which add their objects and leave pointers to them in GameManager or UIManager. Button presses
 * come back to those two controllers through On. Later siblings lie on top of earlier ones, so the
 * order of the helper calls is part of the layout. The dialogs get a second canvas, and the last
 * step sets the rule for when full-screen advertisements may show.
 */
#include "ads/AdRequests.h"
#include "effects/DamageFlash.h"
#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "scenes/AdsParts.h"
#include "scenes/GamePlayParts.h"
#include "scenes/SceneKit.h"

namespace rf {
namespace {

using Kit = SceneKit;

// Anchors (and pivots) in the parent's rectangle.
constexpr glm::vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
// Anchor and pivot are the same point, so an offset is the gap between matching corners, with y
// growing upwards: {20, -20} at kTopLeft leaves 20 units to the left and above.
constexpr glm::vec2 kBottomRight{1.f, 0.f}, kCenter{0.5f, 0.5f};
constexpr glm::vec2 kRight{1.f, 0.5f};

constexpr glm::vec4 kBox{0.05f, 0.07f, 0.12f, 0.85f};
constexpr glm::vec4 kBackdrop{0.f, 0.f, 0.f, 0.6f};
constexpr glm::vec4 kGold{1.f, 0.85f, 0.2f, 1.f};
constexpr glm::vec4 kGo{0.15f, 0.6f, 0.25f, 1.f};
constexpr glm::vec4 kStop{0.75f, 0.2f, 0.15f, 1.f};

// Calls `op` on the live controller behind `ref`; a press after it is gone does nothing.
template <typename T, typename F>
std::function<void()> On(T& target, F op) {
    return [ref = Ref<T>(&target), op] {
        if (T* live = ref.Get()) op(*live);
    };
}

// The health bar and the mini map share one parent, so the single pointer in manager.bars reaches
// both.
void StatusBars(GameManager& manager, Transform& canvas) {
    GameObject& bars = Kit::Stretch("Bars", canvas);
    manager.bars = &bars;
    Transform& at = bars.transform();
    Image& frame = Kit::Panel("HealthFrame", at, kTopLeft, {20, -20}, {360, 34}, kBox);
    Kit::Label("HealthLabel", frame.transform(), kTopLeft, {8, -4}, {80, 26}, "HEALTH", 18);
    Image& health = Kit::Panel("HealthBar", frame.transform(), kTopLeft, {92, -5}, {260, 24},
                               glm::vec4(0.2f, 0.85f, 0.3f, 1.f));
    health.sprite = "bar_fill";
    health.raycastTarget = false;
    manager.HealthSlider = &health;

    // Top left, under the health bar: no control sits there in any form.
    Image& frameMap = Kit::Panel("MiniMapFrame", at, kTopLeft, {20, -66}, {200, 200}, kBox);
    frameMap.raycastTarget = false;
    GameObject& map = Kit::Stretch("MiniMap", frameMap.transform());
    map.AddComponent<RawImage>().texture = "minimap";
    manager.kx_MiniMap = &map.AddComponent<MiniMap>();
}

void Caption(GameManager& manager, Transform& canvas) {
    Text& caption = Kit::Label("LevelCaption", canvas, kTop, {0, -12}, {320, 40}, "LEVEL: 1", 30);
    manager.levelnotext = &caption;
    // The caption's first child is the free-mode badge.
    Image& badge =
        Kit::Panel("FreeModeBadge", caption.transform(), kRight, {120, 0}, {110, 34}, kGold);
    // The badge hangs on the caption's right edge: an offset of 120 less its own width of 110
    // leaves a gap of 10 units between the two. It starts hidden.
    badge.gameObject().AddComponent<Text>().text = "FREE";
    badge.gameObject().SetActive(false);
}

// The level bar and the free-mode bar lie on the same spot with the same size, so one of them has
// to be hidden at any time. The level bar starts shown, and the manager holds both pointers for
// the swap.
void PointBars(GameManager& manager, UIManager& ui, Transform& canvas) {
    Image& level = Kit::Panel("LevelBar", canvas, kTop, {0, -58}, {360, 40}, kBox);
    Kit::Label("PointsLabel", level.transform(), kTopLeft, {10, -6}, {110, 28}, "POINTS", 20);
    ui.gainedPTS = &Kit::Label("GainedPoints", level.transform(), kTopLeft, {125, -6}, {100, 28},
                               "0", 22, kGold);
    Kit::Label("PointsOf", level.transform(), kTopLeft, {225, -6}, {20, 28}, "/", 22);
    ui.totalPTS = &Kit::Label("TargetPoints", level.transform(), kTopLeft, {245, -6}, {105, 28},
                              "0", 22);
    manager.levelbar = &level.gameObject();

    Image& free = Kit::Panel("FreeModeBar", canvas, kTop, {0, -58}, {360, 40}, kBox);
    Kit::Label("ScoreLabel", free.transform(), kTopLeft, {10, -6}, {150, 28}, "SCORE", 20);
    ui.freemodePTS = &Kit::Label("FreeModePoints", free.transform(), kTopLeft, {170, -6},
                                 {180, 28}, "0", 22, kGold);
    free.gameObject().SetActive(false);
    manager.freemodebar = &free.gameObject();
}

void Countdown(UIManager& ui, Transform& canvas) {
    // The pause button takes 20 to 110 units from the right edge, so the clock ends at 130 and
    // leaves a gap of 20.
    Image& clock = Kit::Panel("Timer", canvas, kTopRight, {-130, -20}, {170, 46}, kBox);
    auto& timer = clock.gameObject().AddComponent<TimerUI>();
    timer.timertxt = &Kit::Label("TimerText", clock.transform(), kCenter, {0, 0}, {160, 40},
                                 "00 : 00", 28);
    // The countdown's own object: free mode hides it, so there is no time-up there.
    ui.timer = &clock.gameObject();

    // A sibling of the clock, not its child: hiding the clock does not hide this warning, which
    // has its own pointer in the timer.
    Image& left = Kit::Panel("TimeLeftPanel", canvas, kCenter, {0, 200}, {260, 90},
                             glm::vec4(0.6f, 0.1f, 0.1f, 0.8f));
    Kit::Label("TimeLeftLabel", left.transform(), kTop, {0, -6}, {240, 30}, "TIME LEFT", 22);
    timer.timelefttxt = &Kit::Label("TimeLeftText", left.transform(), kTop, {0, -38}, {240, 44},
                                    "30", 36, kGold);
    left.raycastTarget = false;
    left.gameObject().SetActive(false);
    timer.timerleftpanel = &left.gameObject();
}

// The controls common to every form, and each form's panel with its transform buttons.
void ControlPanels(GameManager& manager, UIManager& ui, Transform& canvas) {
    GameObject& general = Kit::Stretch("GeneralUI", canvas);
    manager.generalUI = &general.transform();
    Kit::MakeButton("PauseButton", general.transform(), kTopRight, {-20, -20}, {90, 46}, "II",
                    On(ui, [](UIManager& u) { u.Pause(); }));

    // Builds the handler for one form number. An even number leaves the robot for a form and the
    // next odd one comes back: 0 and 1 car, 2 and 3 dragon, 4 and 5 tree, 6 and 7 bus. The handler
    // holds a Ref and the number by value, so it can outlive this function.
    auto transform = [&](int form) {
        return On(manager, [form](GameManager& m) { m.Transformation(form); });
    };
    auto panel = [&](const char* name, bool shown) -> Transform& {
        GameObject& object = Kit::Stretch(name, canvas);
        object.SetActive(shown);
        return object.transform();
    };

    Transform& robot = panel("RobotCanvas", true);
    manager.robot_Canvas = &robot.gameObject();
    const std::pair<const char*, int> leaves[] = {
        {"CAR", 0}, {"DRAGON", 2}, {"TREE", 4}, {"BUS", 6}};
    // The stack grows upwards from the corner: a step of 72 is the button's 60 and a gap of 12,
    // which gives 20, 92, 164 and 236.
    float y = 20.f;
    for (const auto& [caption, form] : leaves) {
        Kit::MakeButton(std::string("To") + caption, robot, kBottomRight, {-20, y}, {150, 60},
                        caption, transform(form));
        y += 72.f;
    }

    // Car and bus share one panel: its button returns from whichever of the two is
    // in play.
    Transform& torvo = panel("TorvoCanvas", false);
    manager.torvo_Canvas = &torvo.gameObject();
    Kit::MakeButton("TorvoToRobot", torvo, kBottomRight, {-20, 20}, {150, 60}, "ROBOT",
                    On(manager, [](GameManager& m) {
                        // Decided at the press, since the panel is built once for both. Without
                        // the first test, an unset bus would equal an unset active player. The bus
                        // in play gives 7, anything else gives 1.
                        const bool bus = m.busPlayer && m.activePlayer == m.busPlayer.Get();
                        m.Transformation(bus ? 7 : 1);
                    }));

    Transform& dragon = panel("DragonCanvas", false);
    manager.dragon_canvas = &dragon.gameObject();
    Kit::MakeButton("DragonToRobot", dragon, kBottomRight, {-20, 20}, {150, 60}, "ROBOT",
                    transform(3));

    Transform& tree = panel("TreeCanvas", false);
    manager.tree_Canvas = &tree.gameObject();
    Kit::MakeButton("TreeToRobot", tree, kBottomRight, {-20, 20}, {150, 60}, "ROBOT", transform(5));

    // The controls alone: the health bar, the points and the clock are not in this list, so hiding
    // its entries leaves them on screen.
    ui.hidecanvas = {&general, &robot.gameObject(), &torvo.gameObject(), &dragon.gameObject(),
                     &tree.gameObject()};
}

// The red tint of a hit: first on the canvas, so the HUD and the controls stay on
// top of it, and brief.
void DamageTint(GameManager& manager, Transform& canvas) {
    GameObject& overlay = Kit::Stretch("Warning", canvas);
    Image& warning = overlay.AddComponent<Image>();
    warning.color = glm::vec4(0.9f, 0.f, 0.f, 0.3f);
    // The tint fills the screen, so as a touch target it would catch the touches that miss a
    // control.
    warning.raycastTarget = false;
    overlay.AddComponent<DamageFlash>();
    warning.gameObject().SetActive(false);
    manager.warning = &warning;
}

void Messages(GameManager& manager, Transform& canvas) {
    Image& info = Kit::Panel("LevelInfoPanel", canvas, kCenter, {0, 40}, {640, 300}, kBox);
    Kit::Label("ObjectiveTitle", info.transform(), kTop, {0, -14}, {600, 40}, "OBJECTIVE", 30,
               kGold);
    Text& objective = Kit::Label("ObjectiveText", info.transform(), kCenter, {0, 10}, {600, 150},
                                 "", 24);
    auto& typing = objective.gameObject().AddComponent<AudioSource>();
    typing.clip = AudioClip::Make("typing", 0.05f);
    manager.Levelinfopaneltext = &objective;
    Kit::MakeButton("InfoPanelClose", info.transform(), {0.5f, 0.f}, {0, 20}, {180, 56}, "OK",
                    On(manager, [](GameManager& m) { m.HideInfoPanel(); }), kGo);
    info.gameObject().SetActive(false);
    manager.Levelinfopanel = &info.gameObject();

    Image& prompt = Kit::Panel("MessagePrompt", canvas, kCenter, {0, -180}, {560, 60}, kBox);
    prompt.raycastTarget = false;
    manager.messagetext = &Kit::Label("MessageText", prompt.transform(), kCenter, {0, 0}, {540, 50},
                                      "", 24);
    prompt.gameObject().SetActive(false);
    manager.messageprompt = &prompt.gameObject();
}

void Victory(UIManager& ui, Transform& canvas) {
    // Shown the moment the target is reached: it takes every touch of the play screen.
    GameObject& hurdle = Kit::Stretch("LevelCompleteHurdle", canvas);
    // Fully transparent: the image is there to be hit, not seen. Being later on the canvas than
    // the control panels, it catches touches meant for their buttons.
    hurdle.AddComponent<Image>().color = glm::vec4(0.f);
    hurdle.SetActive(false);
    ui.levelcompletehurdle = &hurdle;

    Image& party = Kit::Panel("Celebration", canvas, kCenter, {0, 120}, {700, 120},
                              glm::vec4(0.f, 0.f, 0.f, 0.f));
    party.raycastTarget = false;
    Kit::Label("CelebrationText", party.transform(), kCenter, {0, 0}, {700, 110},
               "MISSION ACCOMPLISHED!", 54, kGold);
    auto& confetti = party.gameObject().AddComponent<ParticleSystem>();
    confetti.loop = true;
    confetti.duration = 3.f;
    party.gameObject().SetActive(false);
    ui.celebration = &party.gameObject();
}

// A dialog: a backdrop that takes the touches behind it, a box, a title.
Transform& Dialog(const char* name, Transform& canvas, const char* title, glm::vec2 size) {
    GameObject& dialog = Kit::Stretch(name, canvas);
    dialog.AddComponent<Image>().color = kBackdrop;
    dialog.SetActive(false);
    Image& box = Kit::Panel("Box", dialog.transform(), kCenter, {0, 0}, size, kBox);
    Kit::Label("Title", box.transform(), kTop, {0, -20}, {size.x - 40, 50}, title, 40, kGold);
    // Callers fill the box but register its parent. Hiding the box alone would leave the backdrop
    // behind, still taking touches.
    return box.transform();
}

// The pivot is the middle of the bottom edge, so y is the gap below the buttons. At -110 and 110
// with a width of 200 they span -210 to -10 and 10 to 210, 20 apart. The prefix keeps the names
// distinct between dialogs.
void DialogButtons(UIManager& ui, Transform& box, const char* prefix, float y) {
    Kit::MakeButton(std::string(prefix) + "RestartButton", box, {0.5f, 0.f}, {-110, y}, {200, 60},
                    "RESTART", On(ui, [](UIManager& u) { u.Restart(); }));
    Kit::MakeButton(std::string(prefix) + "MenuButton", box, {0.5f, 0.f}, {110, y}, {200, 60},
                    "MENU", On(ui, [](UIManager& u) { u.Menu(); }), kStop);
}

void BuildDialogs(UIManager& ui) {
    // Separate from the level canvas, whose navigation is switched off, so the dialog buttons can
    // still take focus.
    GameObject& canvasObject = Kit::Canvas("DialogCanvas", 10);
    Transform& canvas = canvasObject.transform();

    Transform& pause = Dialog("PauseDialouge", canvas, "PAUSED", {520, 340});
    Kit::MakeButton("ResumeButton", pause, kCenter, {0, 20}, {240, 64}, "RESUME",
                    On(ui, [](UIManager& u) { u.Resume(); }), kGo);
    DialogButtons(ui, pause, "Pause", 30);
    ui.PauseDialouge = &pause.parent()->gameObject();

    Transform& win = Dialog("WinDialouge", canvas, "LEVEL COMPLETE", {600, 400});
    Kit::Label("CoinsLabel", win, kCenter, {-70, 60}, {160, 40}, "COINS", 28);
    ui.totalcoins = &Kit::Label("TotalCoins", win, kCenter, {90, 60}, {180, 40}, "0", 32, kGold);
    // Kept apart in ui.Next, so the button can be hidden while the rest of the dialog stays. It
    // spans 138 to 202 units above the box's bottom edge, clear of the lower pair at 30 to 90.
    Button& next = Kit::MakeButton("NextButton", win, kCenter, {0, -30}, {260, 64}, "NEXT LEVEL",
                                   On(ui, [](UIManager& u) { u.NextLevel(); }), kGo);
    ui.Next = &next.gameObject();
    DialogButtons(ui, win, "Win", 30);
    ui.WinDialouge = &win.parent()->gameObject();

    Transform& lose = Dialog("LoseDialouge", canvas, "LEVEL FAILED", {520, 300});
    ui.LoseReason = &Kit::Label("LoseReason", lose, kCenter, {0, 30}, {480, 40}, "", 28);
    DialogButtons(ui, lose, "Lose", 40);
    ui.LoseDialouge = &lose.parent()->gameObject();

    // Last, so it covers every other dialog while the next scene loads.
    GameObject& loading = Kit::Stretch("LoadingDialouge", canvas);
    loading.AddComponent<Image>().color = glm::vec4(0.02f, 0.02f, 0.05f, 1.f);
    Kit::Label("LoadingText", loading.transform(), kCenter, {0, 0}, {400, 60}, "LOADING...", 40);
    loading.SetActive(false);
    ui.LoadingDialouge = &loading;
}

// No full-screen advertisement covers the level while it runs or while the robot
// changes form; a paused, won, lost or loading level may show one.
void HoldInterstitials(GameManager& manager, UIManager& ui) {
    // The gate may be asked after this scene is gone, so it holds Refs and looks them up at each
    // question. It answers with a reason to hold the advertisement back, or with none to let it
    // through; once either controller is gone it holds nothing back.
    AdRequests::SetInterstitialGate([m = Ref<GameManager>(&manager), u = Ref<UIManager>(&ui)]() -> std::string {
        const GameManager* manager = m.Get();
        const UIManager* ui = u.Get();
        if (!manager || !ui) return {};
        // Asked before the dialogs, so a change of form holds the advertisement back even with a
        // dialog open.
        if (const GameObject* model = manager->robotTransform.Get(); model && model->activeInHierarchy())
            return "the robot is changing form";
        for (const Ref<GameObject>* dialog : {&ui->PauseDialouge, &ui->WinDialouge, &ui->LoseDialouge, &ui->LoadingDialouge})
            if (const GameObject* d = dialog->Get(); d && d->activeInHierarchy()) return {};
        // Reached with no dialog open: a time scale of 1 means play and holds back, 0 lets it
        // through. The dialogs have to be asked first, because one shown while time still runs
        // would otherwise count as play.
        return Time::timeScale() > 0.f ? "the level is running" : "";
    });
}

}  // namespace

void BuildLevelUi(GameManager& manager, UIManager& ui) {
    GameObject& canvasObject = Kit::Canvas("LevelCanvas", 0);
    // The arrows and the stick drive the form here; the dialogs' canvas takes focus.
    canvasObject.GetComponent<Canvas>()->navigation = false;
    Transform& canvas = canvasObject.transform();
    // This order is the stacking order: the tint goes first, under the rest, and Victory after
    // ControlPanels, so that its touch catcher covers the buttons.
    DamageTint(manager, canvas);
    StatusBars(manager, canvas);
    Caption(manager, canvas);
    PointBars(manager, ui, canvas);
    Countdown(ui, canvas);
    ControlPanels(manager, ui, canvas);
    Messages(manager, canvas);
    Victory(ui, canvas);
    BuildBannerStrip(canvas);
    BuildDialogs(ui);
    HoldInterstitials(manager, ui);
}

}  // namespace rf
