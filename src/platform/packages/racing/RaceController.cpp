/*
 * Runs a race from the first traffic wave to the result screen. While the state is Racing, Update
 * spawns the waves that are due, tests each car for a crash, a pass or removal, and then works out
 * the score. A crash or the road's end leads to End, which stops the cars and starts the
 * ShowResults coroutine.
 */
#include "platform/packages/racing/RaceController.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/racing/RaceCar.h"
#include "platform/packages/racing/TrafficCar.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace rf {
namespace {

constexpr int kPassBonus = 100;
constexpr int kCurrencyShare = 10;  // the kit's money is a tenth of the score
constexpr float kResultWait = 1.f;  // real seconds before the result screen

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Say(const Ref<Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

void RaceController::Awake() {
    instance = this;
    Time::SetTimeScale(1.f);
}

int RaceController::liveTraffic() const {
    int live = 0;
    for (const Traffic& t : traffic_) live += t.car ? 1 : 0;
    return live;
}

void RaceController::SpawnWave(float z) {
    if (!trafficCar || !player) return;
    const int lanes = player->lanes;
    // One or two cars a wave, never every lane: there is always a way through.
    const int count = lanes > 2 ? Random::Range(1, 3) : 1;
    // The second car goes two lanes on, wrapping round: with 4 lanes and a first lane of 3 it
    // takes lane 1. Two cars come only with more than 2 lanes, so they never share one.
    int first = Random::Range(0, lanes);
    for (int i = 0; i < count; ++i) {
        const int lane = (first + i * 2) % lanes;
        GameObject* copy =
            Instantiate(trafficCar, glm::vec3(player->LaneCentre(lane), 0.f, z), glm::quat(1, 0, 0, 0));
        TrafficCar* car = copy ? copy->GetComponent<TrafficCar>() : nullptr;
        if (!car) continue;
        car->speed = Random::Range(9.f, 18.f);
        traffic_.push_back({car, false});
    }
}

void RaceController::Update() {
    if (state != State::Racing || !player) return;
    const glm::vec3 at = player->transform().position();
    // Several waves can be due in one frame: a player starting at z = 0 with the default distances
    // gets those at 60, 88 and 116 at once.
    while (at.z + spawnAhead > nextSpawnZ_ && nextSpawnZ_ < roadLength) {
        SpawnWave(nextSpawnZ_);
        nextSpawnZ_ += spawnSpacing;
    }
    for (Traffic& t : traffic_) {
        TrafficCar* car = t.car.Get();
        if (!car) continue;
        const glm::vec3 other = car->transform().position();
        // The cars overlap when their centres are closer than half their summed sizes on both
        // axes; two cars 1.8 m wide need less than 1.8 m across.
        if (std::abs(other.x - at.x) < (car->width + player->width) / 2.f &&
            std::abs(other.z - at.z) < (car->length + player->length) / 2.f) {
            End(State::Crashed);
            // Returning here leaves the score as the previous frame set it.
            return;
        }
        // The flag makes each car count once, though it stays behind the player for many frames.
        if (!t.passed && other.z < at.z) {
            t.passed = true;
            ++carsPassed;
        }
        if (other.z < at.z - despawnBehind) Destroy(&car->gameObject());
    }
    // Entries are dropped after the loop, since erasing inside it would invalidate its iteration.
    std::erase_if(traffic_, [](const Traffic& t) { return !t.car; });
    // Worked out afresh each frame: 250.7 m and 3 cars passed give 250 + 300 = 550.
    score = static_cast<int>(std::max(at.z, 0.f)) + kPassBonus * carsPassed;
    Say(scoreText, fmt::format("SCORE {}", score));
    if (at.z >= roadLength) End(State::Finished);
}

void RaceController::End(State how) {
    // Leaving Racing makes Update return early, so the run ends once; ShowResults later reads the
    // state to choose its title.
    state = how;
    player->driving = false;
    player->speed = 0.f;
    for (Traffic& t : traffic_)
        if (TrafficCar* car = t.car.Get()) car->speed = 0.f;
    StartCoroutine(ShowResults());
}

Routine RaceController::ShowResults() {
    co_await WaitForSecondsRealtime{kResultWait};
    Show(hud, false);
    Show(resultPanel, true);
    Say(resultTitle, state == State::Crashed ? "CRASHED!" : "FINISHED!");
    Say(resultScore, fmt::format("SCORE {}", score));
    KeyValueStore& store = Engine::Current().store();
    // Integer division drops the remainder, so a score of 1234 adds 123. The total is stored
    // before the hook runs, and the screen shows that total, not this run's share.
    const int currency = store.GetInt(kCurrencyKey, 0) + score / kCurrencyShare;
    store.SetInt(kCurrencyKey, currency);
    Say(resultCurrency, fmt::format("CASH {}", currency));
    if (onResultShown) onResultShown();
}

void RaceController::Pause() {
    if (isOver()) return;
    Show(pausePanel, true);
    if (onPause) onPause();
}

void RaceController::Resume() {
    Show(pausePanel, false);
    // Pause itself touches neither time nor sound, but both are restored here, which undoes an
    // onPause hook that stopped them.
    Time::SetTimeScale(1.f);
    AudioListener::SetPause(false);
}

}  // namespace rf
