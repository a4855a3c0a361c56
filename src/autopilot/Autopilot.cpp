/*
 * Plays the game by filling an input frame of its own in each Poll and merging it into the frame
 * it is given. Poll first finishes a click that is under way; otherwise it calls the handler for
 * the active scene, which reads the shown buttons and objects and answers with a scheduled press,
 * held fingers or an axis value. The handlers share the press state: PressFirst records a target,
 * and the next two Polls carry out the click. ReportLevel counts the levels played, and once the
 * number asked for is reached, Poll stops deciding and lifts the fingers.
 */
#include "autopilot/Autopilot.h"

#include "autopilot/SceneReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/racing/RaceCar.h"
#include "scenes/LevelReport.h"
#include "scenes/MenuReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

constexpr double kAfterPress = 0.15;  // unscaled seconds the screen is given to change
// The position in this table is the number used in the menu's object names and in the level
// report, so the order matters: "air" is 2 and leads to Choice_2.
constexpr const char* kModes[] = {"classic", "tank", "air", "advanced", "free"};
constexpr float kLookAhead = 45.f;    // metres of road ahead the highway driver reads

// An unknown name falls back to 0, the classic mode.
int ModeIndex(const std::string& mode) {
    for (int i = 0; i < 5; ++i)
        if (mode == kModes[i]) return i;
    return 0;
}

std::string ModeName(int mode) { return mode >= 0 && mode < 5 ? kModes[mode] : std::to_string(mode); }

double Unscaled() { return Engine::Current().time().unscaledTime; }
double GameTime() { return Engine::Current().time().time; }

}  // namespace

// settings_ is declared before level_ and so is initialised first, which lets the seed be read
// from it after the move. The callback captures this, so the object must stay at its address.
Autopilot::Autopilot(AutopilotSettings settings)
    : settings_(std::move(settings)),
      level_(settings_.seed ^ 0x9e3779b97f4a7c15ull, [this](const std::string& line) { Decide(line); }) {}

Autopilot::~Autopilot() = default;

void Autopilot::Say(const std::string& line) const {
    if (settings_.say) settings_.say("autopilot: " + line);
}

// Compares with the last decision alone, so a choice repeated frame after frame is said once, but
// one that returns after another is said again.
void Autopilot::Decide(const std::string& decision) {
    if (decision == decision_) return;
    decision_ = decision;
    if (settings_.verbose) Say(decision);
}

// Schedules a click and leaves the current frame alone: the button goes down in the next Poll and
// up in the one after. The order of names is the priority. The position is stored so that both
// halves of the click land on the same spot.
bool Autopilot::PressFirst(const std::vector<std::string_view>& names) {
    const std::vector<SceneReader::VisibleButton> shown = SceneReader::Buttons(names);
    for (std::string_view name : names)
        if (const SceneReader::VisibleButton* button = SceneReader::Find(shown, name)) {
            pressAt_ = button->screen;
            pressStage_ = 1;
            Decide("press " + button->name);
            return true;
        }
    return false;
}

void Autopilot::Poll(InputFrame& frame) {
    // Held input lasts one frame unless decided again; the pointer stays.
    const glm::vec2 pointer = mine_.pointer;
    mine_ = {};
    mine_.pointer = pointer;
    mine_.hasPointer = true;

    const std::string scene = Engine::Current().activeScene().name();
    if (scene != scene_) {
        scene_ = scene;
        NewLevel();
        ++sceneVisits_;
        Say("scene " + scene);
    }

    if (pressStage_ == 1) {
        // The button goes down this frame, over the button.
        mine_.pointer = pressAt_;
        mine_.mouseButtons[0] = true;
        pressStage_ = 2;
    } else if (pressStage_ == 2) {
        // And comes up the next: the click.
        mine_.pointer = pressAt_;
        pressStage_ = 0;
        // The delay counts from the release, so the next button is chosen from a screen that has
        // had time to react.
        waitUntil_ = Unscaled() + kAfterPress;
    } else if (!finished()) {
        const bool mayPress = Unscaled() >= waitUntil_;
        if (scene == "MainMenu") {
            if (mayPress) Menu();
        } else if (scene == "GamePlay") {
            Level(GameTime());
        } else if (scene == "HighwaySunny") {
            Highway();
        } else if (scene == "Consent") {
            if (mayPress) PressFirst({"YesButton"});
        } else if (scene == "LevelSelection" || scene == "CarShop") {
            if (mayPress) PressFirst({"BackButton"});
        }
    }
    // Fingers left on buttons of a level that is over come up.
    if (scene != "GamePlay" || finished()) Hold({});
    presses_.Deliver(mine_);
    frame.Merge(mine_);
}

void Autopilot::Menu() {
    // Dialogs first: a due daily reward is claimed, messages are closed, leaving is
    // refused.
    if (claimedIn_ != sceneVisits_ && PressFirst({"ClaimButton"})) {
        // Marks this visit as served, so a claim button that stays on screen does not hold up the
        // rest of the menu.
        claimedIn_ = sceneVisits_;
        return;
    }
    if (PressFirst({"CloseRewardButton", "OkButton", "CloseWindowButton", "CloseButton", "SettingsClose",
                    "ControlsClose", "Close"}))
        return;
    if (SceneReader::Shown("Exitpanel") && PressFirst({"NoButton"})) return;
    if (SceneReader::Shown("unlockDialogue") || SceneReader::Shown("NoUnlockLevelDialogue")) {
        PressFirst({"NoButton", "OkButton"});
        return;
    }
    const int mode = ModeIndex(settings_.mode);
    if (SceneReader::Shown("levelSelection")) {
        // The level asked for, or the highest one unlocked; a level the save has not
        // unlocked yet cannot be pressed, so that is said once and the highest played.
        std::vector<std::string> names;
        // The views point into names, so names is filled completely first; growing it afterwards
        // could leave them dangling.
        std::vector<std::string_view> views;
        for (int i = 1; i <= 19; ++i) names.push_back("LevelButton_" + std::to_string(i));
        for (const std::string& name : names) views.push_back(name);
        const auto shown = SceneReader::Buttons(views);
        std::string wanted = shown.empty() ? std::string() : shown.back().name;
        if (settings_.level > 0) {
            const std::string asked = "LevelButton_" + std::to_string(settings_.level);
            if (SceneReader::Find(shown, asked)) {
                wanted = asked;
            } else if (!shown.empty() && !lockedSaid_) {
                lockedSaid_ = true;
                Say(fmt::format(
                    "level {} is not unlocked in this save; playing level {}, the highest that is",
                    settings_.level, wanted.substr(wanted.find('_') + 1)));
            }
        }
        // The level press below sets modeChosen_, so one pass selects the level and a later one
        // presses play. Without the flag, play could be pressed before the wanted level was
        // selected.
        if (SceneReader::Shown("PlayLevel") && modeChosen_) {
            PressFirst({"PlayLevel"});
            return;
        }
        if (!wanted.empty() && PressFirst({wanted})) {
            modeChosen_ = true;
            return;
        }
        PressFirst({"MenuButton"});
        return;
    }
    if (SceneReader::Shown("AdvancedMode")) {
        if (!PressFirst({"Selectaadvancedbtn"})) PressFirst({"Choice_" + std::to_string(settings_.variant)});
        return;
    }
    if (SceneReader::Shown("CustomSelection")) {
        if (!PressFirst({"Selectairbtn"})) PressFirst({"Choice_" + std::to_string(settings_.variant)});
        return;
    }
    if (SceneReader::Shown("ModeSelection")) {
        modeChosen_ = false;
        // The confirm button shows once a mode is highlighted: the one asked for.
        if (SceneReader::Shown("SelectHover_" + std::to_string(mode)) && PressFirst({"Selectbtn"})) return;
        PressFirst({"Choice_" + std::to_string(mode)});
        return;
    }
    if (SceneReader::Shown("robotSelection")) {
        // The first robot is every player's own; another one would have to be bought.
        if (!robotPicked_) {
            // Set whatever the press returns, so the next pass goes on to ContinueButton and the
            // main menu leads to play instead of the robots.
            robotPicked_ = true;
            PressFirst({"Item_0"});
            return;
        }
        PressFirst({"ContinueButton"});
        return;
    }
    if (SceneReader::Shown("treeSelection")) {
        PressFirst({"Back"});
        return;
    }
    PressFirst({robotPicked_ ? "PlayButton" : "RobotsButton"});
}

// Counts the level first, so finished() is already true for the caller when the last one is
// reported. The time is game time rounded to thousandths: 12.34567 becomes 12.346.
void Autopilot::ReportLevel(const nlohmann::json& report) {
    ++played_;
    nlohmann::json line = report;
    line["played"] = played_;
    line["seconds"] = std::round((GameTime() - levelStart_) * 1000.0) / 1000.0;
    line["shots"] = level_.shots();
    if (line.contains("mode") && line["mode"].is_number_integer()) line["mode"] = ModeName(line["mode"].get<int>());
    Say("level " + line.dump());
}

// played_ goes into the seed, so the pilot's seed changes with each level counted, while the same
// settings give the same series of seeds. A levelMode_ of -1 makes Level read the mode again.
void Autopilot::NewLevel() {
    leaving_ = false;
    levelReported_ = false;
    levelMode_ = -1;
    levelStart_ = GameTime();
    level_ = LevelPilot(settings_.seed ^ 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(played_),
                        [this](const std::string& line) { Decide(line); });
}

// The order matters: notice a restart, report an ended level, lift the fingers, and then check the
// press delay. Reporting ahead of that check means the delay does not hold back an outcome.
void Autopilot::Level(double now) {
    const std::string outcome = LevelOutcome();
    const bool ended = outcome == "won" || outcome == "lost" || outcome == "time-up";
    // The level played again (or the next one) is a new scene under the same name: it
    // starts where no outcome stands.
    if (!ended && leaving_) NewLevel();
    if (ended && !levelReported_) {
        levelReported_ = true;
        nlohmann::json report = LevelReport();
        report.erase("enemies_alive");
        report.erase("target");
        ReportLevel(report);
        if (finished()) return;
    }
    if (ended) Hold({});
    // leaving_ stops further end-button presses while the old outcome still stands. If no end
    // button was found it stays false, and a later frame tries again.
    if (Unscaled() < waitUntil_ || leaving_) return;
    if (ended) {
        const bool more = settings_.levels == 0 || played_ < settings_.levels;
        // The first level's bonus panel and the rating prompt stand before the dialog.
        if (PressFirst({"BonusContinue", "RateUsLater"})) return;
        // The next level loads over a few frames: one press, then wait for it.
        if (outcome == "won")
            leaving_ = PressFirst({more ? "NextButton" : "WinMenuButton", "WinMenuButton"});
        else
            leaving_ = PressFirst({more ? "LoseRestartButton" : "LoseMenuButton", "LoseMenuButton"});
        return;
    }
    if (Unscaled() >= nextDialogLook_) {
        nextDialogLook_ = Unscaled() + 0.5;
        if (PressFirst({"InfoPanelClose", "ResumeButton"})) return;
    }
    if (outcome != "playing" && outcome != "victory") {
        Hold({});
        return;
    }
    // The mode is kept for the whole level; a report without one leaves -1, and the next pass asks
    // again.
    if (levelMode_ < 0)
        if (const nlohmann::json report = LevelReport(); report.contains("mode")) levelMode_ = report["mode"].get<int>();
    std::vector<std::string> holds;
    // Names left in holds become fingers that stay down, while the returned name is a single click
    // that starts in the next Poll.
    const std::string press = level_.Play(now, levelMode_, mine_, holds);
    Hold(holds);
    if (!press.empty()) PressFirst({press});
}

// Takes the full set wanted now and turns its difference from fingers_ into touches. Going from
// fire to fire and climb gives Stationary for the first and Began for the second; an empty list
// ends them all.
void Autopilot::Hold(const std::vector<std::string>& names) {
    // Lifted: held but no longer wanted.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (std::find(names.begin(), names.end(), it->first) == names.end()) {
            mine_.touches.push_back({it->second.first, it->second.second, {0, 0}, TouchPhase::Ended});
            it = fingers_.erase(it);
        } else {
            mine_.touches.push_back({it->second.first, it->second.second, {0, 0}, TouchPhase::Stationary});
            ++it;
        }
    }
    std::vector<std::string_view> wanted;
    for (const std::string& name : names)
        if (!fingers_.contains(name)) wanted.push_back(name);
    if (wanted.empty()) return;
    // A wanted button that is not shown gets no finger and is looked for again at the next call.
    for (const SceneReader::VisibleButton& button : SceneReader::Buttons(wanted)) {
        const long long finger = nextFinger_++;
        fingers_[button.name] = {finger, button.screen};
        mine_.touches.push_back({finger, button.screen, {0, 0}, TouchPhase::Began});
    }
}

void Autopilot::Highway() {
    const std::vector<SceneReader::VisibleButton> result = SceneReader::Buttons({"RetryButton", "ResumeButton"});
    const bool over = SceneReader::Find(result, "RetryButton") != nullptr;
    if (over && !levelReported_) {
        levelReported_ = true;
        ReportLevel(HighwayReport());
        if (finished()) return;
    }
    if (Unscaled() < waitUntil_) return;
    if (over) {
        const bool more = settings_.levels == 0 || played_ < settings_.levels;
        if (more) levelReported_ = false;
        PressFirst({more ? "RetryButton" : "MenuButton"});
        if (more) levelStart_ = GameTime();
        return;
    }
    if (SceneReader::Find(result, "ResumeButton")) {
        PressFirst({"ResumeButton"});
        return;
    }
    GameObject* player = SceneReader::Tagged("Player");
    RaceCar* car = player ? player->GetComponent<RaceCar>() : nullptr;
    if (!car) return;
    const glm::vec3 at = player->transform().position();
    // The free road ahead in each lane: the lane with the most is taken, the nearer
    // lane winning a tie, and the lane in hand winning over both.
    std::vector<float> free(static_cast<size_t>(car->lanes), kLookAhead);
    for (GameObject* traffic : SceneReader::AllTagged("TrafficCar")) {
        const glm::vec3 p = traffic->transform().position();
        const float ahead = p.z - at.z;
        // Cars up to 5 metres behind still count. Their distance is raised to 0 below, so a lane
        // with a car alongside has no free road.
        if (ahead < -5.f || ahead > kLookAhead) continue;
        // The reach overlaps neighbouring lanes: with a lane width and spacing of 4 metres it is
        // 3, so a car midway between two centres, 2 metres from each, blocks both.
        for (int lane = 0; lane < car->lanes; ++lane)
            if (std::abs(p.x - car->LaneCentre(lane)) < car->laneWidth * 0.75f)
                free[static_cast<size_t>(lane)] = std::min(free[static_cast<size_t>(lane)], std::max(ahead, 0.f));
    }
    const int lane = car->lane;
    int best = lane;
    // Leaving the lane in hand takes a gain above 8 metres, since no other lane is nearer than it.
    // In lane 1 with 30, 20 and 45 metres free, lane 0 gains 10 and leads, then lane 2 gains 15
    // over it and wins. With 26, 20 and 20 the gain is 6 and the car stays.
    for (int candidate = 0; candidate < car->lanes; ++candidate) {
        const float gain = free[static_cast<size_t>(candidate)] - free[static_cast<size_t>(best)];
        if (gain > 8.f || (gain > 0.f && std::abs(candidate - lane) < std::abs(best - lane))) best = candidate;
    }
    // One lane a press; the stick comes back to rest between presses.
    const int step = best > lane ? 1 : best < lane ? -1 : 0;
    // A press lasts one call and the next call lets go, so moving two lanes needs two presses with
    // a rest between them.
    if (step != 0 && steerHeld_ == 0.f) {
        steerHeld_ = static_cast<float>(step);
        Decide(fmt::format("change to lane {}", lane + step));
    } else {
        steerHeld_ = 0.f;
    }
    if (steerHeld_ != 0.f) mine_.axes["Horizontal"] = steerHeld_;
}

}  // namespace rf
