/*
 * Builds a small but complete level scene in code and gives tests direct handles to its parts.
 * Start keeps the options, has the world load a scene whose content comes from Build, and then
 * runs one frame; Run advances further in frames of the same length. Keys have to be stored before
 * that, since loading wakes the controllers. Names, positions and active flags are chosen so that
 * a test can tell from an object alone which template or point it came from and whether the
 * manager has touched it.
 */
#pragma once

#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "level/SoundHandler.h"
#include "level/SpawnLocation.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/packages/HomingLauncher.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/Text.h"
#include "progress/playerPreferenceManagerScript.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace rf::test {

// The shape of the hand-built level scene.
struct LevelOptions {
    // Level indices run from 0 to levelCount - 1, so 18 is the last by default.
    int levelCount = 19;
    // This and the next four fields are copied into the stats of every level, so a test need not
    // care which level is chosen.
    float time = 120.f;
    int pointsToWin = 1000;
    bool showtext = false;
    std::string message = "Destroy them";
    std::string freemode = "Roam free";
    // The default gives indices 0 to 5.
    int spawnPoints = 6;
    int alwaysActiveEnemies = 3;
    // Number of templates in each of the five ground enemy lists. The manager's counters receive
    // the same number, so the two stay in step.
    int enemyKinds = 2;
    int startPoints = 3;
    int cars = 4;
    int trees = 6;
    int airSpawnPoints = 3;
    std::vector<std::string> voiceOvers = {"vo0", "vo1", "vo2"};
    // False leaves out the profile object, for a level that has to run without it.
    bool profileStore = true;
};

// A minimal level scene built by hand: every controller of the level with its fields
// wired as the level scene wires them and created in the same order (so they wake in
// the game's order), forms and panels as plain objects, and enemy templates whose
// copies are easy to find. Keys are written to the world's store
// before Load, as the menus would.
class LevelRig {
public:
    TestWorld world;

    // The pointers below do not own anything. They are null until Load has run Build, and they
    // refer to objects of the loaded scene.
    GameManager* manager = nullptr;
    UIManager* ui = nullptr;
    TimerUI* timer = nullptr;
    SoundHandler* voice = nullptr;
    GameObject* robot = nullptr;
    GameObject* dragon = nullptr;
    GameObject* bus = nullptr;
    GameObject* model = nullptr;
    // cars, trees and levels have the same order as the manager's own lists or hierarchy, so index
    // 0 means the same form or level in both. The objects in hidden start active; they are the
    // ones given to the UI's hidecanvas list.
    std::vector<GameObject*> cars, trees, levels, launchers, hidden;
    Text* caption = nullptr;
    GameObject* badge = nullptr;
    Text* objective = nullptr;
    Image* health = nullptr;
    GameObject* warning = nullptr;
    MiniMap* map = nullptr;

    // The store belongs to the world's engine, so it can be filled before a scene exists.
    KeyValueStore& store() { return world.engine().store(); }
    void SetKeys(std::initializer_list<std::pair<std::string_view, int>> values) {
        for (auto& [key, value] : values) store().SetInt(key, value);
    }

    // Builds and wakes the scene; Start comes with the first Step.
    void Load(LevelOptions options = {}) {
        // Kept in a member because the callback captures just this, and Build reads the options
        // from there.
        options_ = std::move(options);
        world.Load("GamePlay", [this] { Build(); });
    }
    // Load, then the first frame (every Start, one Update).
    void Start(LevelOptions options = {}) {
        Load(std::move(options));
        // This frame already uses up 0.02 s of game time, which exact timings in the tests have to
        // allow for.
        world.Step(kFrame);
    }
    // With a fixed frame length a delay can end only on a multiple of 0.02 s, so checks around a
    // due time should keep at least a frame away from it.
    void Run(float seconds) { world.Run(seconds, kFrame); }

    static GameObject* Obj(const char* name) { return GameObject::Find(name); }
    // A null reference counts as not shown. The whole parent chain is considered, so an active
    // object under an inactive parent is not shown either.
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

    // Copies made by the spawner: ground enemies carry a SpawnLocation; flying ones are
    // named "Flyer".
    std::vector<GameObject*> GroundEnemies() const {
        std::vector<GameObject*> out;
        // Results come in the order of the scene's object list. Tests take entry 0 as the enemy
        // spawned first, so this order must not be changed by sorting.
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (o->GetComponent<SpawnLocation>()) out.push_back(o);
        return out;
    }
    int Flyers() const {
        int count = 0;
        // Searching backwards from position 0 matches a prefix only, so "Flyer0" counts and
        // "BigFlyer" would not.
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (o->name.rfind("Flyer", 0) == 0) ++count;
        return count;
    }
    int LogLinesWith(const std::string& fragment) const {
        // Counts lines, not occurrences: a line holding the fragment twice adds one.
        return static_cast<int>(std::count_if(world.logs().begin(), world.logs().end(), [&](auto& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }

    static constexpr float kFrame = 0.02f;

private:
    static Prefab EnemyTemplate(std::string name) {
        // The name is captured by copy because the factory runs later, when the parameter of this
        // function no longer exists. Nothing enters the scene until then, so the templates
        // themselves are not counted as enemies.
        return Prefab{name, [name]() -> GameObject& {
                          auto& enemy = GameObject::Create(name);
                          enemy.tag = "Enemy";
                          // GroundEnemies recognises its objects by this component, and the flyer
                          // template goes without it so that the two counts stay separate.
                          enemy.AddComponent<SpawnLocation>();
                          return enemy;
                      }};
    }
    static Prefab FlyerTemplate(std::string name) {
        return Prefab{name, [name]() -> GameObject& { return GameObject::Create(name); }};
    }
    // The object is created active and switched off straight away, so components a caller adds to
    // the result are added while it is inactive.
    static GameObject& Hidden(const char* name, Transform* parent = nullptr) {
        auto& o = GameObject::Create(name, parent);
        o.SetActive(false);
        return o;
    }
    static std::shared_ptr<const AnimatorController> ModelController() {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Transformer";
        c->parameters = {{"Fwd", AnimatorParameter::Type::Trigger, 0.f},
                         {"Rev", AnimatorParameter::Type::Trigger, 0.f}};
        AnimatorLayer layer;
        layer.name = "Base";
        layer.states = {{"Idle"}, {"Forward"}, {"Reverse"}};
        // Each trigger leads to its own state, and the tests tell from the state name which
        // trigger was set. Without a trigger the animator stays in Idle.
        layer.transitions = {{"", "Forward", {{"Fwd"}}}, {"", "Reverse", {{"Rev"}}}};
        c->layers.push_back(layer);
        return c;
    }

    void Build() {
        const LevelOptions& o = options_;
        // The lists are appended to below, so a second Load on the same rig would otherwise keep
        // pointers to objects of the previous scene.
        cars.clear(), trees.clear(), levels.clear(), launchers.clear(), hidden.clear();

        // The controllers first and in the level scene's order, so they wake as they
        // do in the game: the game manager, the level UI, the profile store.
        auto& managerObject = GameObject::Create("GameManager");
        auto& m = managerObject.AddComponent<GameManager>();
        manager = &m;
        auto& uiObject = GameObject::Create("LevelUI");
        ui = &uiObject.AddComponent<UIManager>();
        if (o.profileStore) GameObject::Create("Profile").AddComponent<playerPreferenceManagerScript>();

        // The level UI's dialogs.
        ui->PauseDialouge = &Hidden("PauseDialouge");
        ui->LoadingDialouge = &Hidden("LoadingDialouge");
        ui->WinDialouge = &Hidden("WinDialouge");
        ui->LoseDialouge = &Hidden("LoseDialouge");
        // A child of the hidden win dialog, so it can be visible only once that dialog is open,
        // even though its own flag is on.
        ui->Next = &GameObject::Create("Next", &ui->WinDialouge->transform());
        ui->gainedPTS = &GameObject::Create("gainedPTS").AddComponent<Text>();
        ui->freemodePTS = &GameObject::Create("freemodePTS").AddComponent<Text>();
        ui->totalPTS = &GameObject::Create("totalPTS").AddComponent<Text>();
        ui->totalcoins = &GameObject::Create("totalcoins", &ui->WinDialouge->transform()).AddComponent<Text>();
        ui->levelcompletehurdle = &Hidden("levelcompletehurdle");
        ui->celebration = &Hidden("celebration");
        for (const char* name : {"Controls", "Bars"}) {
            hidden.push_back(&GameObject::Create(name));
            ui->hidecanvas.push_back(hidden.back());
        }
        // The same launchers go into the rig's list and into the UI's, so a test can read their
        // homing flag directly after the level has set it.
        for (const char* name : {"Launcher0", "Launcher1"}) {
            auto& launcher = GameObject::Create(name);
            launcher.AddComponent<HomingLauncher>();
            launchers.push_back(&launcher);
            ui->missile.push_back(&launcher);
        }

        // The countdown, on the level UI's timer object.
        auto& timerObject = GameObject::Create("Timer");
        timer = &timerObject.AddComponent<TimerUI>();
        // The texts hang below the timer object, so hiding that one object hides the whole
        // countdown.
        timer->timertxt = &GameObject::Create("timertxt", &timerObject.transform()).AddComponent<Text>();
        timer->timerleftpanel = &GameObject::Create("timerleftpanel", &timerObject.transform());
        timer->timelefttxt =
            &GameObject::Create("timelefttxt", &timer->timerleftpanel->transform()).AddComponent<Text>();
        ui->timer = &timerObject;

        auto& voiceObject = GameObject::Create("VoiceOver");
        voice = &voiceObject.AddComponent<SoundHandler>();
        voice->audioSource = &voiceObject.AddComponent<AudioSource>();
        for (const auto& clip : o.voiceOvers) voice->sounds.push_back(AudioClip::Make(clip, 1.f));

        // What the game manager shows and hides.
        m.bars = &Hidden("StatusBars");
        m.generalUI = &Hidden("GeneralUI").transform();
        m.tree_Canvas = &Hidden("tree_Canvas");
        m.robot_Canvas = &Hidden("robot_Canvas");
        m.torvo_Canvas = &Hidden("torvo_Canvas");
        m.dragon_canvas = &Hidden("dragon_canvas");
        m.robotCamera = &Hidden("robotCamera");
        m.mainCamera = &Hidden("mainCamera");
        m.torvo_Camera = &Hidden("torvo_Camera");
        m.dragonCamera = &Hidden("dragonCamera");
        auto& warningObject = Hidden("Warning");
        warning = &warningObject;
        m.warning = &warningObject.AddComponent<Image>();
        robot = &GameObject::Create("Robot");
        robot->tag = "Player";
        m.RobotPlayer = robot;
        // Trees, cars and the dragon are created active. When a test finds them hidden after
        // Start, that is the work of the scene's controllers and not of this setup.
        for (int i = 0; i < o.trees; ++i) {
            trees.push_back(&GameObject::Create(("Tree" + std::to_string(i)).c_str()));
            m.treePlayer.push_back(trees.back());
        }
        for (int i = 0; i < o.cars; ++i) {
            cars.push_back(&GameObject::Create(("Car" + std::to_string(i)).c_str()));
            m.carPlayer.push_back(cars.back());
        }
        // Unlike the forms above, the bus and the transformation model begin hidden, so seeing
        // them means that a transformation has shown them.
        bus = &Hidden("Bus");
        m.busPlayer = bus;
        dragon = &GameObject::Create("Dragon");
        m.dragonplayer = dragon;
        model = &Hidden("TransformationModel");
        model->AddComponent<Animator>().controller = ModelController();
        m.robotTransform = model;

        auto& levelRoot = GameObject::Create("Levels");
        m.Levels = &levelRoot;
        for (int i = 0; i < o.levelCount; ++i) {
            // Levels all start hidden under one root, so the visible one is the level that was
            // chosen.
            auto& level = Hidden(("Level" + std::to_string(i)).c_str(), &levelRoot.transform());
            auto& stats = level.AddComponent<LevelStats>();
            stats.time = o.time;
            stats.pointsToWin = o.pointsToWin;
            stats.showtext = o.showtext;
            stats.message = o.message;
            stats.freemode = o.freemode;
            levels.push_back(&level);
        }
        auto& starts = GameObject::Create("PlayerPositions");
        m.playerPosition = &starts;
        // The default points are at x = 100, 101 and 102, far enough from the origin to tell a
        // placed player from one that was not moved.
        for (int i = 0; i < o.startPoints; ++i)
            GameObject::Create("Start", &starts.transform())
                .transform()
                .SetLocalPosition({100.f + i, 0.f, 0.f});

        health = &GameObject::Create("HealthSlider").AddComponent<Image>();
        m.HealthSlider = health;
        m.alwaysActiveEnemies = o.alwaysActiveEnemies;
        // Each counter has to match the length of its list, which the loop further down fills with
        // the same number of templates.
        m.enemyCounter = m.advancedCounter1 = m.advancedCounter2 = m.advancedCounter3 = o.enemyKinds;
        auto& points = GameObject::Create("SpawnPoints");
        m.spawnPoints = &points.transform();
        // Point i lies at x = 10 * i with z = 5, so an enemy's position can be turned back into an
        // index: x = 30 is point 3.
        for (int i = 0; i < o.spawnPoints; ++i)
            GameObject::Create("Spawn", &points.transform()).transform().SetLocalPosition({10.f * i, 0.f, 5.f});
        for (int k = 0; k < o.enemyKinds; ++k) {
            const std::string kind = std::to_string(k);
            // The prefix names the list and the digit the kind, so "advB1" is the second kind in
            // the second advanced list.
            m.enemies.push_back(EnemyTemplate("classic" + kind));
            m.FreeModeEnemies.push_back(EnemyTemplate("free" + kind));
            m.Advancedmode_enemies_1.push_back(EnemyTemplate("advA" + kind));
            m.Advancedmode_enemies_2.push_back(EnemyTemplate("advB" + kind));
            m.Advancedmode_enemies_3.push_back(EnemyTemplate("advC" + kind));
        }
        m.FlyingEnemy = {FlyerTemplate("Flyer0"), FlyerTemplate("Flyer1")};
        for (int i = 0; i < o.airSpawnPoints; ++i) {
            auto& air = GameObject::Create("AirSpawn");
            // Air point i is 50 up at z = 10 * i, which lets a test read the point from a flyer's
            // z alone.
            air.transform().SetLocalPosition({0.f, 50.f, 10.f * i});
            m.CarSpawnAi.push_back(&air);
        }
        auto& mapObject = GameObject::Create("MiniMap");
        map = &mapObject.AddComponent<MiniMap>();
        m.kx_MiniMap = map;

        auto& captionObject = GameObject::Create("LevelCaption");
        caption = &captionObject.AddComponent<Text>();
        badge = &Hidden("FreeBadge", &captionObject.transform());
        m.levelnotext = caption;
        auto& panel = Hidden("Levelinfopanel");
        m.Levelinfopanel = &panel;
        auto& objectiveObject = GameObject::Create("Levelinfopaneltext", &panel.transform());
        objective = &objectiveObject.AddComponent<Text>();
        // The clip's name is what tests pass to the play counter to learn how many letters have
        // sounded.
        objectiveObject.AddComponent<AudioSource>().clip = AudioClip::Make("letter", 0.03f);
        m.Levelinfopaneltext = objective;
        // The level bar starts visible and the free-mode bar hidden, so a free-mode test has to
        // see both flip.
        m.levelbar = &GameObject::Create("levelbar");
        m.freemodebar = &Hidden("freemodebar");
        m.messagetext = &GameObject::Create("messagetext").AddComponent<Text>();
        m.messageprompt = &Hidden("messageprompt");
    }

    LevelOptions options_;
};

}  // namespace rf::test
