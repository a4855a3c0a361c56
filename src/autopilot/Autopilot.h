#pragma once

#include "autopilot/LevelPilot.h"
#include "autopilot/PointerPresses.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace rf {

// What the autopilot is asked to play.
struct AutopilotSettings {
    std::uint64_t seed = 1;
    // The mode it picks in the menu: "classic", "tank" (the highway), "air",
    // "advanced" or "free"; the air and advanced variant; the level (0: the highest
    // unlocked one).
    std::string mode = "classic";
    int variant = 0;
    int level = 0;
    // Levels (and highway runs) to play before it is done; 0: no end of its own.
    int levels = 0;
    // One line per decision that changed (--verbose).
    bool verbose = false;
    // Where its lines go: a line per scene, a summary per level, the decisions.
    std::function<void(const std::string&)> say;
};

// The bot that plays the game as a player does: through the input of a frame (named
// axes and buttons) and presses of the pointer on the buttons it sees, never by
// calling the game. It reads the scene to decide (which buttons are shown and where,
// the player, the enemies, the navmesh). In the menus it answers the consent dialog,
// claims a due daily reward, picks a robot it owns, the mode, the variant and the
// level; in a level it closes the objective and fights (LevelPilot); on the highway
// it changes lanes away from the traffic ahead; at the end it presses next level (or
// restart after a defeat) while levels remain to play, the menu otherwise.
//
// A press is two frames: the left button goes down over the button, then comes up.
// Its own randomness is seeded, so a seeded run plays the same every time.
class Autopilot : public InputSource {
public:
    explicit Autopilot(AutopilotSettings settings);
    ~Autopilot() override;

    void Poll(InputFrame& frame) override;

    // The levels asked for have all been played.
    bool finished() const { return settings_.levels > 0 && played_ >= settings_.levels; }
    int played() const { return played_; }

private:
    void Say(const std::string& line) const;
    void Decide(const std::string& decision);
    // Presses the first of the named buttons that is shown; false when none is.
    bool PressFirst(const std::vector<std::string_view>& names);
    void Menu();
    void Level(double now);
    void NewLevel();
    void Highway();
    void ReportLevel(const nlohmann::json& report);

    AutopilotSettings settings_;
    LevelPilot level_;
    PointerPresses presses_;
    InputFrame mine_;
    // A press under way: 1 the button went down this frame; then it comes up.
    int pressStage_ = 0;
    glm::vec2 pressAt_{0.f};
    double waitUntil_ = 0.0;  // unscaled seconds: no new press before
    std::string scene_;
    bool leaving_ = false;  // an end button was pressed; the next scene is loading
    int levelMode_ = -1;
    double nextDialogLook_ = 0.0;
    int sceneVisits_ = 0;
    std::string decision_;
    bool robotPicked_ = false;
    int claimedIn_ = 0;  // the menu visit in which the daily reward was claimed
    bool modeChosen_ = false;
    bool lockedSaid_ = false;  // a locked level asked for has been said
    bool levelReported_ = false;
    double levelStart_ = 0.0;
    int played_ = 0;
    // On-screen buttons held with a finger each (fire, climb), by name.
    std::map<std::string, std::pair<long long, glm::vec2>> fingers_;
    long long nextFinger_ = 1;
    void Hold(const std::vector<std::string>& names);
    float steerHeld_ = 0.f;
};

}  // namespace rf
