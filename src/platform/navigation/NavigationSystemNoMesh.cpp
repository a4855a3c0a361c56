// NavigationSystem for a build without Recast/Detour (a browser build where the
// distribution's recastnavigation source could not be had): every scene is one with
// no navmesh. Agents register and keep their place, are never on a mesh and find no
// path, exactly as agents of a scene whose geometry gave no mesh; the game's own
// handling of that case applies. CMake builds this file instead of
// NavigationSystem.cpp and NavMeshBuilder.cpp when ROBOTFORMS_NAVIGATION is off.
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <vector>

namespace rf {

struct NavigationSystem::Impl {
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
};

namespace {

void SayOnce() {
    static bool said = false;
    if (said) return;
    said = true;
    Log::Warning("navigation: this build has no navigation meshes; agents keep their place");
}

}  // namespace

NavigationSystem::NavigationSystem(Scene&) : impl_(std::make_unique<Impl>()) {}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : impl_->agents) {
        a->system_ = nullptr;
        a->index_ = -1;
    }
    for (NavMeshObstacle* o : impl_->obstacles) o->system_ = nullptr;
}

NavigationSystem& NavigationSystem::BuildOnLoad(const NavMeshBuildSettings& settings) {
    NavigationSystem& system = Engine::Current().BuildTarget().System<NavigationSystem>();
    system.settings = settings;
    return system;
}

float NavigationSystem::LoadStep() { return 1.f; }
void NavigationSystem::Build() { SayOnce(); }
bool NavigationSystem::hasNavMesh() const { return false; }
int NavigationSystem::tileCount() const { return 0; }
bool NavigationSystem::SamplePosition(const glm::vec3&, glm::vec3&, float) const { return false; }
bool NavigationSystem::FindPath(const glm::vec3&, const glm::vec3&, std::vector<glm::vec3>&, float) const {
    return false;
}
void NavigationSystem::AfterUpdate(float) {}
void NavigationSystem::DrawDebug(DebugLines&) const {}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.system_) return;
    SayOnce();
    agent.system_ = this;
    agent.index_ = -1;
    impl_->agents.push_back(&agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    std::erase(impl_->agents, &agent);
    agent.system_ = nullptr;
}

void NavigationSystem::Register(NavMeshObstacle& obstacle) {
    if (obstacle.system_) return;
    obstacle.system_ = this;
    impl_->obstacles.push_back(&obstacle);
}

void NavigationSystem::Unregister(NavMeshObstacle& obstacle) {
    std::erase(impl_->obstacles, &obstacle);
    obstacle.system_ = nullptr;
}

bool NavigationSystem::RequestMove(NavMeshAgent&) { return false; }
void NavigationSystem::Stop(NavMeshAgent&) {}
void NavigationSystem::UpdateParameters(NavMeshAgent&) {}
bool NavigationSystem::Place(NavMeshAgent&, const glm::vec3&) { return false; }
bool NavigationSystem::AgentOnMesh(const NavMeshAgent&) const { return false; }
bool NavigationSystem::AgentHasPath(const NavMeshAgent&) const { return false; }
float NavigationSystem::RemainingDistance(const NavMeshAgent&) const { return 0.f; }
glm::vec3 NavigationSystem::AgentVelocity(const NavMeshAgent&) const { return glm::vec3(0.f); }

}  // namespace rf
