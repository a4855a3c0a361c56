#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/scene/Prefab.h"

#include <functional>
#include <string>
#include <vector>

namespace rf {

class RaceCar;
class Text;
class TrafficCar;

// The traffic-racing kit's run: traffic spawned ahead of the player's car in random
// lanes, the score (a point per metre and 100 per car passed), the end of the run (a
// crash into traffic, or the end of the road), the result screen and the pause.
//
// The kit keeps its own money under "Currency" (a tenth of each run's score). Its
// result screen waits one second of real time, shows the run's results, adds the
// kit's money and then calls `onResultShown`; its pause shows the pause panel and then
// calls `onPause`. Both hooks are where a game adds its own code.
class RaceController : public Behaviour {
public:
    static inline Ref<RaceController> instance;
    static constexpr const char* kCurrencyKey = "Currency";

    enum class State { Racing, Crashed, Finished };

    Ref<RaceCar> player;
    Prefab trafficCar;  // its root carries a TrafficCar
    float roadLength = 1500.f;
    float spawnAhead = 140.f;    // traffic appears this far ahead of the player
    float spawnSpacing = 28.f;   // metres between two waves of traffic
    float despawnBehind = 30.f;
    Ref<Text> scoreText;
    Ref<GameObject> hud, resultPanel, pausePanel;
    Ref<Text> resultTitle, resultScore, resultCurrency;
    std::function<void()> onResultShown, onPause;

    State state = State::Racing;
    int score = 0;
    int carsPassed = 0;

    void Awake() override;
    void Update() override;

    void Pause();
    void Resume();
    bool isOver() const { return state != State::Racing; }
    int liveTraffic() const;

private:
    void SpawnWave(float z);
    void End(State how);
    Routine ShowResults();

    float nextSpawnZ_ = 60.f;
    struct Traffic {
        Ref<TrafficCar> car;
        bool passed = false;
    };
    std::vector<Traffic> traffic_;
};

}  // namespace rf
