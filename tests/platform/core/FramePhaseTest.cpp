/*
 * Puts a probe into each phase of the frame, along with a spy component and a scene system, and
 * compares what one frame writes with a fixed list. The probes are created in a shuffled order,
 * partly before and partly after the scene, so the list can match only if order comes from the
 * phase table and not from creation. Probes and spy write to the same vector, which shows how
 * services, behaviours and systems interleave.
 */
#include "platform/core/Engine.h"
#include "platform/core/FramePhase.h"
#include "support/Spy.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace rf::test {
namespace {

// The probes reach the list through this pointer because they are created by type, with no
// argument to carry it. It must be set before a frame runs, as they use it unchecked.
std::vector<std::string>* journal = nullptr;

template <FramePhase P>
struct PhaseProbe final : EngineModule {
    PhaseSet phases() const override { return PhaseBit(P); }
    // The name is looked up with the phase's number as index, which relies on the table being in
    // enum order; the table test below holds it to that.
    void RunPhase(FramePhase phase) override {
        journal->push_back("service: " + std::string(kFramePhases[static_cast<int>(phase)].name));
    }
};

struct SystemProbe final : SceneSystem {
    explicit SystemProbe(Scene&) {}
    void FixedStep(float) override { journal->push_back("system: fixed step"); }
    void AfterUpdate(float) override { journal->push_back("system: after update"); }
    void LateStep(float) override { journal->push_back("system: late step"); }
};

template <size_t... I>
std::vector<std::function<void(Engine&)>> ProbeMakers(std::index_sequence<I...>) {
    // The pack expands to one maker for each index, so a phase added to the count gets its probe
    // without a change here.
    return {[](Engine& e) { e.Service<PhaseProbe<static_cast<FramePhase>(I)>>(); }...};
}

class FramePhaseTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(FramePhaseTest, AFrameRunsThePhaseTableInOrderWhateverOrderItsPartsWereMadeIn) {
    std::vector<std::string> calls;  // outlives the world, which ends the spy
    TestWorld world;
    journal = &calls;
    auto makers = ProbeMakers(std::make_index_sequence<kFramePhaseCount>{});
    std::mt19937 shuffle(GetParam());
    std::shuffle(makers.begin(), makers.end(), shuffle);
    // Half the services before the scene's parts, half after.
    for (size_t i = 0; i < makers.size() / 2; ++i) makers[i](world.engine());
    world.Load("Phases", [&] {
        GameObject& spy = GameObject::Create("Spy");
        spy.AddComponent<Spy>(&calls, "spy").recordUpdates = true;
        spy.scene().System<SystemProbe>();
    });
    for (size_t i = makers.size() / 2; i < makers.size(); ++i) makers[i](world.engine());
    // Drops what loading noted, leaving the frame below alone in the list.
    calls.clear();

    world.Step(0.02f);  // one fixed step
    // A service does not have a fixed side: it comes before the behaviours in starts, update and
    // late update, but after both spy and system in the fixed step.
    const std::vector<std::string> expected = {
        "service: platform events", "service: input", "service: network answers",
        "service: starts",          "spy:Start",      "spy:FixedUpdate",
        "system: fixed step",       "service: fixed step", "service: update",
        "spy:Update",               "service: navigation", "system: after update",
        "service: late update",     "spy:LateUpdate", "service: animation",
        "system: late step",        "service: render", "service: audio",
        "service: end of frame"};
    EXPECT_EQ(calls, expected);
    journal = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Shuffles, FramePhaseTest, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

TEST(FramePhaseTableTest, ListsEveryPhaseOnceInItsOwnOrder) {
    for (int i = 0; i < kFramePhaseCount; ++i) {
        EXPECT_EQ(static_cast<int>(kFramePhases[i].phase), i);
        EXPECT_FALSE(kFramePhases[i].name.empty());
    }
}

}  // namespace
}  // namespace rf::test
