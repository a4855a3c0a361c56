#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/scene/Prefab.h"

#include <string>
#include <vector>

namespace rf {

class Camera;
class Image;
class LevelStats;
class MiniMap;
class Text;

// The one controller of the level scene. Waking reads the saved mode, level and form
// choices; starting shows the level object, places the robot, hands the level's time
// to the countdown and its target to the level UI and arranges the first enemy spawn.
// During play it owns the player's health and damage warning, spawns ground and
// flying enemies, carries out every transformation between the robot and its other
// forms, and types the objective text and prompt messages.
//
// Form index, the argument of Transformation: 0 robot to car, 1 car to robot, 2 robot
// to dragon, 3 dragon to robot, 4 robot to tree form, 5 tree form to robot, 6 robot to
// bus, 7 bus to robot. The car is carPlayer[robotselection], the tree form
// treePlayer[treeselection].
//
// Damaged saves: a "VehicleIndex" or "TreeIndex" with no form in the lists is kept as
// read and logged once, naming the key; every step that needs that form skips it, and
// a transformation into or out of it is refused (the form in play stays, the controls
// stay up), so the player is never left without a form. A level counter with no level object plays the
// nearest one that exists (the last for a counter past the end) and `levelNo` becomes
// that index, so the caption names the level in play; it is logged once, naming the
// key. A "mode" that is no game mode is logged once and kept: such a level reads no
// level counter and its ground spawn places nothing, as for any unknown mode.
class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> instance;

    Ref<GameObject> bars;
    Ref<Transform> generalUI;
    Ref<GameObject> tree_Canvas, robot_Canvas, torvo_Canvas, dragon_canvas;
    Ref<GameObject> robotCamera, mainCamera, torvo_Camera, dragonCamera;
    Ref<Image> warning;
    Ref<GameObject> RobotPlayer;
    std::vector<Ref<GameObject>> treePlayer;
    std::vector<Ref<GameObject>> carPlayer;
    Ref<GameObject> busPlayer, dragonplayer;
    // The transformation model; its Animator knows the triggers "Fwd" and "Rev".
    Ref<GameObject> robotTransform;
    // The camera that frames the transformation model while a transformation plays.
    // It takes over from the view of the form that leaves, and hands its view on to
    // the camera of the form that arrives, so both cuts are smooth moves instead.
    Ref<GameObject> transformCamera;
    // Children are the level objects in level-index order, each with a LevelStats.
    Ref<GameObject> Levels;
    int num = 0;
    Ref<GameObject> activeLevel;
    Ref<GameObject> activePlayer;
    // Children are the player start points.
    Ref<GameObject> playerPosition;
    Ref<LevelStats> levelStats;
    Ref<Image> HealthSlider;
    bool gameOver = false;
    bool deadOnce = true;
    bool isDragonFly = false;
    int player_num = 0;
    int levelNo = 0;
    float playerHealth = 100.f;
    float targetTime = 0.f;
    std::vector<int> randomPoints;
    int alwaysActiveEnemies = 1;
    int enemyCounter = 0, advancedCounter1 = 0, advancedCounter2 = 0, advancedCounter3 = 0;
    int randomEnemy = 0;
    int advancedEnemy = 0, advancedEnemy2 = 0, advancedEnemy3 = 0;
    // Children are the ground spawn points (also the enemy robots' patrol points).
    Ref<Transform> spawnPoints;
    std::vector<Ref<Transform>> spawnedEnemy;
    std::vector<Prefab> enemies, FreeModeEnemies, Advancedmode_enemies_1, Advancedmode_enemies_2,
        Advancedmode_enemies_3;
    std::vector<Prefab> FlyingEnemy;
    // Air spawn points for flying enemies.
    std::vector<Ref<GameObject>> CarSpawnAi;
    Ref<MiniMap> kx_MiniMap;
    // Level caption; its object's first child is the free-mode badge.
    Ref<Text> levelnotext;
    int robotselection = 0, treeselection = 0;
    Ref<GameObject> Levelinfopanel;
    // Objective text; its object carries the AudioSource played once per letter.
    Ref<Text> Levelinfopaneltext;
    int mode = 0, advanced = 0;
    int airmode = 0;
    Ref<GameObject> levelbar, freemodebar;
    bool spawnOnce = true;
    int spawnCounter = 0;
    bool spOnce = false;
    Ref<Text> messagetext;
    Ref<GameObject> messageprompt;

    void Awake() override;
    // Level start. The health bar shows `playerHealth` / 100 from the start on, the same
    // scale every hit uses (a configured health of 100 shows a full bar).
    void Start() override;

    // Health loss from enemy hits: the warning for 2 s from this hit, the bar, and on
    // the first drop to 0 or below the defeat 2.5 s later.
    void ReducePlayerHealth(float damage);
    // Starts the transformation for a form index; the finishing step runs 3 s later for
    // the latest index asked for.
    void Transformation(int player);
    // Ground spawn: the first call places `alwaysActiveEnemies` enemies, every later
    // call one. Spawn points are drawn from [0, P - 1) of the P spawn points, so the
    // last one is never used, and an index in the record is drawn again; while the
    // record still holds its initial zeros, point 0 is excluded too. Both are the
    // game's own rules, kept on purpose. When no candidate point is free the spawn
    // stops with a log line instead of drawing for ever.
    void SpawnEnemy();
    // True when the spawn-point index is not in the record.
    bool CheckSpawnRand(int randspawn);
    // Single replacement spawn, latched by `spOnce`; `spawnValue` is not used.
    void SpawnEnemyOnce(int spawnValue);
    // One flying enemy at an air spawn point drawn from [0, count - 1): the last air
    // spawn point is never used, the game's own rule kept on purpose.
    void SpawnEnemyCarAi();
    // Shows the objective panel and types the message one letter each 0.04 s of game
    // time (a new message replaces one still being typed).
    void ActivateObjectiveBox(std::string message);
    // The objective panel's close button: hides it and spawns 2 s later (a flying
    // enemy in air mode, the ground spawn otherwise).
    void HideInfoPanel();
    void Promptmessage(std::string message);
    void Hidepromptmessage();
    void StopWarning();

    const OpTable* Operations() const override;

private:
    void LevelStart();
    void FinishTransformation();
    Routine TypeText(std::string message);
    // The form a transformation index leads to or leaves (other than the robot).
    GameObject* Car();
    GameObject* Tree();
    void SetActivePlayer(GameObject* player);
    // Shows the transformation camera where `from` looks from (when there is one),
    // set back as far as the camera of `destination` sits from it.
    void FrameTransformation(const Camera* from, GameObject* destination);
    // Hides the transformation camera and starts `camera`'s shown cameras where it was.
    void HandBackView(const Ref<GameObject>& camera);

    // The ground enemy set of the mode in play, the counter its kinds are drawn below,
    // and the field that holds the kind drawn for a replacement; no set in air mode,
    // for an unknown mode or an "advanced" variant outside 0 to 2.
    struct EnemySetInPlay {
        std::vector<Prefab>* set = nullptr;
        int counter = 0;
        int* replacementKind = nullptr;
        const char* name = "";
    };
    EnemySetInPlay GroundEnemySet();

    Coroutine typing_;
    // The transformation camera's own distance and height, read on first use.
    glm::vec2 transformView_{-1.f, -1.f};
};

}  // namespace rf
