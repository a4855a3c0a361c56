/*
 * Runs a level from its saved settings to the player's defeat. Awake reads the choices and puts
 * the robot in play, Start sizes the spawn records, and LevelStart picks the level object, places
 * the player and sets the countdown. Later work arrives through direct calls, named operations and
 * timed calls. Transformation stores its index in player_num and swaps the old form for a model;
 * FinishTransformation reads that index after the delay and brings the new form in. The spawn
 * methods take their enemies from GroundEnemySet and share the random kind and point fields.
 */
#include "level/GameManager.h"

#include "level/LevelHooks.h"
#include "level/LevelStats.h"
#include "level/SpawnLocation.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"
#include "platform/view/Camera.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"

#include <fmt/format.h>

#include <algorithm>

namespace rf {
namespace {

// How long the model and the transformation camera stand in before the new form arrives.
constexpr float kTransformationSeconds = 3.f;
// Used for the first ground wave and for the flying enemy alike.
constexpr float kFirstSpawnDelay = 2.f;
constexpr float kWarningSeconds = 2.f;
constexpr float kDefeatDelay = 2.5f;
constexpr float kPromptSeconds = 2.5f;
// One wait per letter, so typing runs at no more than 25 letters a second.
constexpr float kLetterSeconds = 0.04f;
// Index 5 is the level labelled "LEVEL: 6".
constexpr int kEarlySpawnLevel = 5;  // from this level index on the first spawn does not wait

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte), so a
// letter of a non-ASCII message is typed whole.
size_t Utf8Length(unsigned char lead) {
    // For example, 0xC3 starts 2 bytes and 0xE2 starts 3. Continuation bytes (0x80 to 0xBF) and
    // values from 0xF8 up give 1, so the typing loop moves forward on broken text too.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The offset is added along the world axes and is not turned with the target's rotation.
void Place(GameObject* object, const Transform& at, glm::vec3 offset = glm::vec3(0.f)) {
    if (object) object->transform().SetPositionAndRotation(at.position() + offset, at.rotation());
}

// Where `form`, placed at `at` turned by `rotation`, stands clear of the walls around
// it: the box colliders of the form are probed with horizontal rays from their middle
// out to their sides and corners, and the form steps back from the deepest wall it
// reaches until none is reached. A vehicle that arrives overlapping a building would
// otherwise be pushed out of it through the ground. The form is not in the world yet
// (it is hidden), so the rays never see its own body.
glm::vec3 ClearOfWalls(GameObject& form, glm::vec3 at, const glm::quat& rotation) {
    constexpr float kMargin = 0.15f;   // air left between the body and the wall
    constexpr int kSteps = 6;          // corners reached by one step can need another
    constexpr float kMaxSlope = 0.5f;  // |normal.y| above this is ground, not wall
    // From a box's middle to its faces and corners, as (x, z) in halves of its size.
    constexpr glm::vec2 kSides[] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                    {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // Each pass probes again from the moved position, because stepping away from one wall can
    // bring the form up against another. After six passes the position reached is used as it is.
    for (int step = 0; step < kSteps; ++step) {
        // Holds the push of the deepest hit alone. Adding up the hits would move the form several
        // times for one wall that many rays touch.
        glm::vec3 push(0.f);
        float deepest = 0.f;
        for (BoxCollider* box : form.GetComponents<BoxCollider>()) {
            // Trigger boxes have no solid body, so they need no room.
            if (box->isTrigger()) continue;
            const glm::vec3 half = box->size() / 2.f;
            const glm::vec3 middle = at + rotation * box->center();
            // Three heights, in parts of half the box height, so a low wall or an overhang that
            // misses the middle ray is still found.
            for (float level : {-0.6f, 0.f, 0.6f}) {
                const glm::vec3 origin = middle + glm::vec3(0, level * half.y, 0);
                for (const glm::vec2 side : kSides) {
                    // For a box with halves 1 and 2, the side (1, 1) reaches (1, 0, 2) before
                    // rotation, about 2.24 long; the margin makes the ray about 2.39.
                    const glm::vec3 reach =
                        rotation * glm::vec3(side.x * half.x, 0, side.y * half.z);
                    const float length = glm::length(reach) + kMargin;
                    const glm::vec3 direction = glm::normalize(reach);
                    RaycastHit hit;
                    if (!Physics::Raycast(origin, direction, hit, length, kAllLayers,
                                          QueryTriggers::Ignore) ||
                        std::abs(hit.normal.y) > kMaxSlope)
                        continue;
                    // Flattened so that the form is moved sideways and keeps its height. The slope
                    // test has left a horizontal part of at least 0.86, so there is something to
                    // normalize.
                    glm::vec3 away = glm::normalize(glm::vec3(hit.normal.x, 0, hit.normal.z));
                    // The part of the ray beyond the wall, measured along the wall's normal. A ray
                    // of 2.15 that hits at 1.5 head-on gives 0.65; one that meets the wall at 45
                    // degrees gives about 0.46.
                    const float depth = (length - hit.distance) * -glm::dot(direction, away);
                    if (depth > deepest) {
                        deepest = depth;
                        push = away * depth;
                    }
                }
            }
        }
        // Nothing reached on this pass, so the position is clear as far as the rays can tell.
        if (deepest <= 0.f) break;
        at += push;
    }
    return at;
}

// Accepts null without a log line, which suits forms and panels that a level may lack.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Saved numbers that match nothing are logged and the level goes on without that part. The stored
// values are not rewritten.
void GameManager::Awake() {
    instance = this;
    KeyValueStore& store = Engine::Current().store();
    mode = store.GetInt(keys::kMode, 0);
    robotselection = store.GetInt(keys::kVehicleIndex, 0);
    treeselection = store.GetInt(keys::kTreeIndex, 0);
    levelNo = ReadLevelCounter(store, mode);  // 0 for free mode, which has no counter
    switch (mode) {
        case kClassicMode: case kTankMode: case kFreeMode: break;
        case kAdvancedMode:
            // Read in this mode alone, as GroundEnemySet looks at it nowhere else.
            advanced = store.GetInt(keys::kAdvanced, 0);
            if (advanced < 0 || advanced > 2)
                LogOnce(fmt::format("\"{}\" {} names no enemy set; no ground enemies will come",
                                    keys::kAdvanced, advanced));
            break;
        case kAirMode:
            airmode = store.GetInt(keys::kAir, 0);
            break;
        default:
            LogOnce(fmt::format("\"{}\" {} is no game mode; the level plays without ground enemies",
                                keys::kMode, mode));
            break;
    }
    if (!Car())
        LogOnce(fmt::format("\"{}\" {}: the level has no such car; the car form is skipped",
                            keys::kVehicleIndex, robotselection));
    if (!Tree())
        LogOnce(fmt::format("\"{}\" {}: the level has no such tree form; the tree form is skipped",
                            keys::kTreeIndex, treeselection));

    for (auto& tree : treePlayer) Show(tree.Get(), false);
    Show(dragonplayer.Get(), false);
    Show(Car(), false);

    // Recorded before the robot is shown, so code that wakes with the robot already finds it as
    // the active player.
    SetActivePlayer(RobotPlayer.Get());
    SetShown(RobotPlayer, true, "GameManager.RobotPlayer");
    SetShown(robotCamera, true, "GameManager.robotCamera");
    AudioListener::SetVolume(1.f);
}

// Sizes the two spawn records, one slot per enemy of the first wave, before LevelStart can
// schedule a spawn. A negative enemy count is taken as 0, since it would otherwise turn into a
// huge size.
void GameManager::Start() {
    const size_t slots = static_cast<size_t>(std::max(alwaysActiveEnemies, 0));
    randomPoints.assign(slots, 0);
    spawnedEnemy.assign(slots, Ref<Transform>());
    SetShown(generalUI, true, "GameManager.generalUI");
    SetShown(robot_Canvas, true, "GameManager.robot_Canvas");
    SetShown(bars, true, "GameManager.bars");
    LevelStart();
}

void GameManager::LevelStart() {
    // Which level object plays; a counter with no level object plays the nearest one.
    Transform* levels = Levels ? &Levels->transform() : nullptr;
    const int levelCount = levels ? levels->childCount() : 0;
    // Free mode has no counter of its own and plays the first level object.
    int levelIndex = mode == kFreeMode ? 0 : levelNo;
    if (levelCount == 0) {
        LogOnce("GameManager.Levels holds no level object; the level has no time or target");
    } else if (levelIndex < 0 || levelIndex >= levelCount) {
        // With 10 level objects, a counter of 12 plays index 9 and a negative one plays index 0.
        const int nearest = std::clamp(levelIndex, 0, levelCount - 1);
        LogOnce(fmt::format("\"{}\" {}: there is no level object {}; playing level index {}",
                            keys::LevelCounterKey(mode), levelNo, levelIndex, nearest));
        levelIndex = nearest;
        // Corrected here so that the label and the early-spawn test below agree with the level
        // that really plays.
        if (mode != kFreeMode) levelNo = nearest;
    }

    if (mode == kFreeMode) {
        SetLabel(levelnotext, "FREE MODE ", "GameManager.levelnotext");
        if (levelnotext)
            if (Transform* badge = levelnotext->transform().GetChild(0))
                badge->gameObject().SetActive(true);
    } else {
        // Widened before adding 1, because without level objects the counter is not clamped and
        // could be the largest int.
        SetLabel(levelnotext, "LEVEL: " + std::to_string(static_cast<long long>(levelNo) + 1),
                 "GameManager.levelnotext");
    }

    if (levelCount > 0) {
        activeLevel = &levels->GetChild(levelIndex)->gameObject();
        // Showing it wakes its LevelStats inside this call: free mode's forced values
        // are in place for the next step.
        activeLevel->SetActive(true);
        levelStats = activeLevel->GetComponent<LevelStats>();
    }
    if (Present(static_cast<bool>(levelStats), "the level object's LevelStats"))
        targetTime = levelStats->time;

    const int starts = playerPosition ? playerPosition->transform().childCount() : 0;
    // The upper end is exclusive: 4 start points give 0 to 3. With none the result is 0, and the
    // check below keeps it from being used.
    const int start = Random::Range(0, starts);
    if (Present(starts > 0, "GameManager.playerPosition start points"))
        Place(activePlayer.Get(), *playerPosition->transform().GetChild(start));

    if (Present(static_cast<bool>(UIManager::instance), "the level UI"))
        UIManager::instance->ShowLevelPoints();
    // The bar shows health out of 100, as every hit does (a start of 100 shows full).
    if (Present(static_cast<bool>(HealthSlider), "GameManager.HealthSlider"))
        HealthSlider->SetFillAmount(playerHealth / 100.f);
    // Has to follow the LevelStats step above, which sets targetTime.
    if (Present(static_cast<bool>(TimerUI::instance), "the countdown"))
        TimerUI::instance->myTime = targetTime;

    if (levelNo >= kEarlySpawnLevel) {
        if (UIManager::instance) UIManager::instance->MissileLaunch(false);
        AudioListener::SetVolume(1.f);
        Invoke(&GameManager::SpawnEnemy, kFirstSpawnDelay);
    }
    if (mode == kFreeMode) {
        SetShown(levelbar, false, "GameManager.levelbar");
        SetShown(freemodebar, true, "GameManager.freemodebar");
    }
}

// Shows the warning, lowers the health and, on the hit that takes it to 0 or below, starts the
// defeat. Health may go below 0; it is not clamped here.
void GameManager::ReducePlayerHealth(float damage) {
    Invoke(&GameManager::StopWarning, kWarningSeconds);
    SetShown(warning.Get(), true, "GameManager.warning");
    playerHealth -= damage;
    // A hit of 30 on a health of 100 fills the bar to 0.7.
    if (HealthSlider) HealthSlider->SetFillAmount(playerHealth / 100.f);
    // deadOnce is cleared by the first deadly hit, so more hits during the delay do not schedule
    // the defeat again.
    if (playerHealth <= 0.f && deadOnce) {
        gameOver = true;
        deadOnce = false;
        if (Present(static_cast<bool>(UIManager::instance), "the level UI"))
            UIManager::instance->Invoke("LoseDelay", kDefeatDelay);
    }
}

void GameManager::StopWarning() { SetShown(warning.Get(), false, "GameManager.warning"); }

// Gives the spawn methods the enemy list for the mode, the number of kinds to draw from, the field
// holding the kind for a replacement, and a name for the log. The list and the field are returned
// as pointers to members, so a value drawn before the call is the one the caller reads.
GameManager::EnemySetInPlay GameManager::GroundEnemySet() {
    switch (mode) {
        case kClassicMode:
        case kTankMode:
            return {&enemies, enemyCounter, &randomEnemy, "GameManager.enemies"};
        case kFreeMode:
            return {&FreeModeEnemies, enemyCounter, &randomEnemy, "GameManager.FreeModeEnemies"};
        case kAdvancedMode:
            if (advanced == 0)
                return {&Advancedmode_enemies_1, advancedCounter1, &advancedEnemy,
                        "GameManager.Advancedmode_enemies_1"};
            if (advanced == 1)
                return {&Advancedmode_enemies_2, advancedCounter2, &advancedEnemy2,
                        "GameManager.Advancedmode_enemies_2"};
            if (advanced == 2)
                return {&Advancedmode_enemies_3, advancedCounter3, &advancedEnemy3,
                        "GameManager.Advancedmode_enemies_3"};
            // An empty result has no list, which the callers take as a reason to place nothing.
            return {};
        default:
            return {};  // air mode brings flying enemies instead
    }
}

// Null stands for an index out of range as well as for an empty entry, so callers need one test.
// The negative check must come before the cast to size_t.
GameObject* GameManager::Car() {
    if (robotselection < 0 || robotselection >= static_cast<int>(carPlayer.size())) return nullptr;
    return carPlayer[static_cast<size_t>(robotselection)].Get();
}

// Works like Car, with the tree's own index and list.
GameObject* GameManager::Tree() {
    if (treeselection < 0 || treeselection >= static_cast<int>(treePlayer.size())) return nullptr;
    return treePlayer[static_cast<size_t>(treeselection)].Get();
}

// Changes of form go through here so that the mini map follows the same object as activePlayer.
void GameManager::SetActivePlayer(GameObject* player) {
    activePlayer = player;
    if (kx_MiniMap) kx_MiniMap->SetTarget(player);
}

// Even indexes take the robot to another form, and the odd index after each one brings that form
// back: 0 and 1 are the car, 2 and 3 the dragon, 4 and 5 the tree, 6 and 7 the bus. This method
// does the leaving half; FinishTransformation does the arrival.
void GameManager::Transformation(int player) {
    // The form each index leads to and the one it leaves; a transformation between
    // forms the level lacks is refused, so the player keeps the form in play.
    GameObject* destination = nullptr;
    // The robot is the form left for the even indexes; the odd cases replace it.
    GameObject* left = RobotPlayer.Get();
    switch (player) {
        case 0: destination = Car(); break;
        case 2: destination = dragonplayer.Get(); break;
        case 4: destination = Tree(); break;
        case 6: destination = busPlayer.Get(); break;
        case 1: left = Car(); break;
        case 3: left = dragonplayer.Get(); break;
        case 5: left = Tree(); break;
        case 7: left = busPlayer.Get(); break;
        default: break;
    }
    // Any other index only hides generalUI and shows it again after the delay: no
    // form changes and the active player stays.
    const bool known = player >= 0 && player <= 7;
    if (known && player % 2 == 1) destination = RobotPlayer.Get();
    // Comes before the first change of state, so a refused call leaves the cameras, panels and
    // player_num untouched.
    if (known && (!destination || !left)) {
        LogOnce(fmt::format("transformation {}: the level has no form to change into; the "
                            "player keeps the current form", player));
        return;
    }

    // FinishTransformation has no argument and reads this, so it acts on the index of the latest
    // accepted call.
    player_num = player;
    // The transformation camera comes on before the leaving form's camera goes off, so
    // some camera is showing at every moment.
    if (known) FrameTransformation(Camera::main(), destination);
    SetShown(generalUI, false, "GameManager.generalUI");
    GameObject* model = robotTransform.Get();
    Animator* animator = model ? model->GetComponent<Animator>() : nullptr;
    // Puts the model where the leaving form stands. If the model is missing the change of form
    // still goes on, just without its animation.
    auto startModel = [&](GameObject* from, const char* trigger) {
        if (!Present(model != nullptr, "GameManager.robotTransform")) return;
        if (from) Place(model, from->transform());
        model->SetActive(true);
        // The trigger is set after activation, since an inactive animator does not play.
        if (trigger && animator) animator->SetTrigger(trigger);
    };
    // The model is placed and shown first, so the robot's pose is taken and its place filled
    // before the robot disappears.
    auto leaveRobot = [&](const char* trigger) {
        startModel(RobotPlayer.Get(), trigger);
        Show(RobotPlayer.Get(), false);
        Show(robot_Canvas.Get(), false);
        Show(robotCamera.Get(), false);
    };
    // The same order as leaveRobot, for a form with its own camera and panel.
    auto returnFrom = [&](GameObject* form, const Ref<GameObject>& camera,
                          const Ref<GameObject>& panel, const char* trigger) {
        startModel(form, trigger);
        Show(form, false);
        Show(camera.Get(), false);
        Show(panel.Get(), false);
    };
    switch (player) {
        case 0: leaveRobot("Fwd"); break;
        // The car and the bus share one camera and one panel, so cases 1 and 7 differ in the form
        // alone.
        case 1: returnFrom(Car(), torvo_Camera, torvo_Canvas, "Rev"); break;
        case 2: leaveRobot(nullptr); break;  // the model starts in its default state
        case 3: returnFrom(dragonplayer.Get(), dragonCamera, dragon_canvas, "Rev"); break;
        case 4: leaveRobot("Rev"); break;
        case 5: returnFrom(Tree(), mainCamera, tree_Canvas, "Fwd"); break;
        case 6: leaveRobot("Fwd"); break;
        case 7: returnFrom(busPlayer.Get(), torvo_Camera, torvo_Canvas, "Rev"); break;
        default: break;
    }
    // The destination counts as the active player from now on, although it stays hidden until the
    // delay is over. Code that reads activePlayer can meet an inactive object in between.
    if (destination) SetActivePlayer(destination);
    Invoke(&GameManager::FinishTransformation, kTransformationSeconds);
}

// Fits the transformation camera to the arriving form and turns it on at the pose of the camera in
// use, so the view does not jump.
void GameManager::FrameTransformation(const Camera* from, GameObject* destination) {
    GameObject* camera = transformCamera.Get();
    if (!Present(camera != nullptr, "GameManager.transformCamera")) return;
    // Already on means that a change is under way; moving the camera back would show as a jump.
    if (camera->activeInHierarchy()) return;  // a transformation asked for during one
    LevelHooks::FitTransformationView(*camera, destination, transformView_);
    // Copying the pose is pointless when the main camera is this one, and there is nothing to copy
    // when no main camera exists.
    if (from && &from->gameObject() != camera)
        camera->transform().SetPositionAndRotation(from->transform().position(),
                                                   from->transform().rotation());
    camera->SetActive(true);
}

// Gives the framing camera's pose to the cameras of the next form before turning the framing off,
// so the view carries on from the same place. It does nothing once the framing is off, which makes
// a second call harmless.
void GameManager::HandBackView(const Ref<GameObject>& camera) {
    GameObject* framing = transformCamera.Get();
    if (!framing || !framing->activeInHierarchy()) return;
    const Transform& at = framing->transform();
    if (GameObject* next = camera.Get())
        for (Camera* view : next->GetComponentsInChildren<Camera>())
            view->transform().SetPositionAndRotation(at.position(), at.rotation());
    framing->SetActive(false);
}

// Brings in the form chosen by player_num at the model's place, then swaps the model, camera and
// panel over to it.
void GameManager::FinishTransformation() {
    GameObject* model = robotTransform.Get();
    auto arrive = [&](GameObject* form, const Ref<GameObject>& camera, const Ref<GameObject>& panel,
                      glm::vec3 offset) {
        // Placed while still hidden, because the wall probes would otherwise hit the form's own
        // colliders. Without a model the form appears where it was last.
        if (model && form) {
            const Transform& from = model->transform();
            form->transform().SetPositionAndRotation(
                ClearOfWalls(*form, from.position() + offset, from.rotation()), from.rotation());
        }
        Show(model, false);
        Show(form, true);
        // The new camera is turned on before HandBackView turns the framing camera off, so the
        // screen is not left without a view.
        Show(camera.Get(), true);
        HandBackView(camera);
        Show(panel.Get(), true);
    };
    switch (player_num) {
        case 0: arrive(Car(), torvo_Camera, torvo_Canvas, {}); break;
        case 2: arrive(dragonplayer.Get(), dragonCamera, dragon_canvas, {}); break;
        case 4: arrive(Tree(), mainCamera, tree_Canvas, {}); break;
        // The bus is set one unit higher than the model.
        case 6: arrive(busPlayer.Get(), torvo_Camera, torvo_Canvas, {0.f, 1.f, 0.f}); break;
        // The ways back share one branch, since each of them ends with the robot. It takes the
        // model's pose directly, without the wall probes.
        case 1: case 3: case 5: case 7:
            if (model) Place(RobotPlayer.Get(), model->transform());
            Show(model, false);
            Show(robotCamera.Get(), true);
            HandBackView(robotCamera);
            Show(RobotPlayer.Get(), true);
            Show(robot_Canvas.Get(), true);
            break;
        default: break;
    }
    // Outside the switch, so an unknown index gets its UI back too.
    SetShown(generalUI, true, "GameManager.generalUI");
}

// True means that the point is free, that is, no slot of randomPoints holds it. Slots start at 0,
// so point 0 counts as taken while a slot still has its starting value.
bool GameManager::CheckSpawnRand(int randspawn) {
    return std::find(randomPoints.begin(), randomPoints.end(), randspawn) == randomPoints.end();
}

// The first call places the whole wave of alwaysActiveEnemies; later calls place one enemy each.
// Both record the point used, so that the next draw avoids it.
void GameManager::SpawnEnemy() {
    if (spawnOnce) {
        spawnOnce = false;
        if (alwaysActiveEnemies < 1) return;
    } else {
        // Lowers the field itself and not a local copy, so SpawnEnemyOnce compares against 1 from
        // here on.
        alwaysActiveEnemies = 1;
    }

    const EnemySetInPlay chosen = GroundEnemySet();
    std::vector<Prefab>* set = chosen.set;
    const int counter = chosen.counter;

    const int points = spawnPoints ? spawnPoints->childCount() : 0;
    for (int i = 0; i < alwaysActiveEnemies; ++i) {
        // The candidates are [0, P - 1): Range gives 0 when P - 1 <= 0.
        const int candidates = points == 0 ? 0 : std::max(points - 1, 1);
        bool anyFree = false;
        // Looks for a free point before drawing, as the random loop below would not end if every
        // candidate were taken. With 5 points the candidates are 0 to 3.
        for (int c = 0; c < candidates && !anyFree; ++c) anyFree = CheckSpawnRand(c);
        if (!anyFree) {
            if (set)
                LogOnce(fmt::format("the ground spawn found no free spawn point ({} points, "
                                    "the last never used); it places no more enemies now",
                                    points));
            return;
        }
        int index = 0;
        // Draws again until it meets a free point, which the search above has shown to exist.
        do {
            index = Random::Range(0, points - 1);
        } while (!CheckSpawnRand(index));
        if (!set) return;

        // Slot i belongs to the i-th enemy of this call, so a later call, which places one, writes
        // slot 0 again and frees the point it held.
        int* record = ElementAt(randomPoints, i, "GameManager.randomPoints");
        if (!record) return;
        *record = index;
        Transform* point = spawnPoints->GetChild(index);
        if (const Prefab* kind = ElementAt(*set, randomEnemy, "GameManager enemy set")) {
            if (GameObject* enemy = Instantiate(*kind, point->position(), point->rotation())) {
                if (auto* slot = ElementAt(spawnedEnemy, i, "GameManager.spawnedEnemy"))
                    *slot = &enemy->transform();
                // Tells the enemy which spawn point it came from.
                if (auto* location = enemy->GetComponent<SpawnLocation>())
                    location->SetIndex(index);
            }
        }
        // Drawn after use: this enemy takes the kind chosen earlier, and the new value is for the
        // next one. The range 0 to counter - 1 follows the set in play.
        randomEnemy = Random::Range(0, counter);
    }
}

// Places one replacement and then blocks itself through spOnce until that flag is cleared
// elsewhere. The argument is not used.
void GameManager::SpawnEnemyOnce(int /*spawnValue*/) {
    if (spOnce) return;
    const int points = spawnPoints ? spawnPoints->childCount() : 0;
    spawnCounter = Random::Range(0, points - 1);
    // The kinds for the other sets are drawn as well, whatever the mode; replacementKind then
    // points at the one that counts.
    randomEnemy = Random::Range(0, enemyCounter);
    advancedEnemy = Random::Range(0, advancedCounter1);
    advancedEnemy2 = Random::Range(0, advancedCounter2);
    advancedEnemy3 = Random::Range(0, advancedCounter3);

    // Free mode replaces every enemy; the other modes keep to alwaysActiveEnemies.
    const EnemySetInPlay chosen = GroundEnemySet();
    const Prefab* kind = nullptr;
    // Outside free mode a replacement comes when fewer enemies live than alwaysActiveEnemies asks
    // for.
    if (chosen.set && (mode == kFreeMode || num < alwaysActiveEnemies))
        kind = ElementAt(*chosen.set, *chosen.replacementKind, chosen.name);
    Transform* point = kind && spawnPoints ? spawnPoints->GetChild(spawnCounter) : nullptr;
    if (kind && point) {
        if (GameObject* enemy = Instantiate(*kind, point->position(), point->rotation()))
            if (auto* location = enemy->GetComponent<SpawnLocation>()) location->SetIndex(spawnCounter);
    }
    // Set even when nothing was placed, so the attempt is not repeated.
    spOnce = true;
}

// Brings one flying enemy to a random car spawn place. A missing place or prefab ends the call
// without a spawn.
void GameManager::SpawnEnemyCarAi() {
    // Cast to int before the subtraction, so an empty list gives -1 rather than a huge number;
    // Range then gives 0 and the lookup below finds nothing.
    const int point = Random::Range(0, static_cast<int>(CarSpawnAi.size()) - 1);
    // Gives 0 or 1, as the upper end is exclusive.
    const int kind = Random::Range(0, 2);
    auto* at = ElementAt(CarSpawnAi, point, "GameManager.CarSpawnAi");
    const Prefab* flying = ElementAt(FlyingEnemy, kind, "GameManager.FlyingEnemy");
    if (!at || !flying || !Present(static_cast<bool>(*at), "GameManager.CarSpawnAi entry")) return;
    Instantiate(*flying, (*at)->transform().position(), (*at)->transform().rotation());
}

void GameManager::ActivateObjectiveBox(std::string message) {
    // Cleared before the panel shows, so the previous message does not flash up.
    SetLabel(Levelinfopaneltext, "", "GameManager.Levelinfopaneltext");
    SetShown(Levelinfopanel, true, "GameManager.Levelinfopanel");
    // Two typings at once would interleave their letters; the newer message wins.
    if (typing_.IsRunning()) StopCoroutine(typing_);
    typing_ = StartCoroutine(TypeText(std::move(message)));
}

// The message is taken by value because the coroutine goes on long after the caller has returned;
// a reference would be left dangling.
Routine GameManager::TypeText(std::string message) {
    co_await WaitForSeconds{kLetterSeconds};
    for (size_t at = 0; at < message.size();) {
        // The limit keeps a sequence that is cut short at the end of the message from moving past
        // it: with 1 byte left of 3, the length is 1.
        const size_t length = std::min(Utf8Length(static_cast<unsigned char>(message[at])),
                                       message.size() - at);
        // Fetched again for each letter, since the text may go away during a wait. The typing then
        // runs on silently to its end.
        if (Text* text = Levelinfopaneltext.Get()) {
            if (auto* sound = text->GetComponent<AudioSource>()) sound->Play();
            text->text += message.substr(at, length);
        }
        at += length;
        co_await WaitForSeconds{kLetterSeconds};
    }
}

// Closes the objective panel and starts the enemies after the delay: a flying one in air mode, the
// ground spawn in the others.
void GameManager::HideInfoPanel() {
    SetShown(Levelinfopanel, false, "GameManager.Levelinfopanel");
    AudioListener::SetVolume(1.f);
    if (mode == kAirMode)
        Invoke(&GameManager::SpawnEnemyCarAi, kFirstSpawnDelay);
    else
        Invoke(&GameManager::SpawnEnemy, kFirstSpawnDelay);
}

// Shows a short message and schedules its own hiding 2.5 s later.
void GameManager::Promptmessage(std::string message) {
    SetLabel(messagetext, std::move(message), "GameManager.messagetext");
    SetShown(messageprompt, true, "GameManager.messageprompt");
    Invoke(&GameManager::Hidepromptmessage, kPromptSeconds);
}

void GameManager::Hidepromptmessage() { SetShown(messageprompt, false, "GameManager.messageprompt"); }

// Maps names to methods for callers that hold just a string. The table is built on the first call
// and shared, so its pointer stays valid.
const OpTable* GameManager::Operations() const {
    static const OpTable table = OpTable::For<GameManager>()
                                     .Add("ReducePlayerHealth", &GameManager::ReducePlayerHealth)
                                     .Add("Transformation", &GameManager::Transformation)
                                     .Add("SpawnEnemy", &GameManager::SpawnEnemy)
                                     .Add("CheckSpawnRand", &GameManager::CheckSpawnRand)
                                     .Add("SpawnEnemyOnce", &GameManager::SpawnEnemyOnce)
                                     .Add("SpawnEnemyCarAi", &GameManager::SpawnEnemyCarAi)
                                     .Add("ActivateObjectiveBox", &GameManager::ActivateObjectiveBox)
                                     .Add("HideInfoPanel", &GameManager::HideInfoPanel)
                                     .Add("Promptmessage", &GameManager::Promptmessage)
                                     .Add("Hidepromptmessage", &GameManager::Hidepromptmessage)
                                     .Add("StopWarning", &GameManager::StopWarning);
    return &table;
}

}  // namespace rf
