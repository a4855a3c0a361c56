/*
 * Builds or reloads a scene's navmesh from its static geometry and moves agents over it with a
 * Detour crowd. Begin collects the triangles and asks NavMeshCache for their key; on a miss
 * BuildTiles adds the tiles, and Finish stores the result and creates the query and the crowd.
 * LoadStep spreads this over calls, while EnsureBuilt does what is left at once. An agent is tied
 * to the crowd by index_, negative while it has no place there. AfterUpdate steers the crowd and
 * writes its positions to the agents' transforms, with lastPlaced_ telling its own writes from
 * those of game code.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rf {
namespace {

// Finish sets the filter to ask for this bit, so a polygon without it is not found by the queries
// here.
constexpr unsigned short kWalkFlag = 1;
constexpr float kMaxCrowdStep = 0.05f;  // longer frames are moved in slices
// Steering a crowd (its neighbours, avoidance, paths) costs most of its frame; 30
// times a second is enough for enemies, and frames between only move the agents.
constexpr float kCrowdInterval = 0.03f;
// Size of the query's pool of search nodes; a search that uses it up ends with the best partial
// path it has.
constexpr int kQueryNodes = 2048;

// Detour objects come from Detour's own allocator, so they must go back through its free functions
// and not through delete.
struct FreeNavMesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct FreeCrowd {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

// One inactive object anywhere on the way up to the root is enough for false.
bool ActiveInHierarchy(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// Static means no enabled Rigidbody on the object or above it. Asked while a scene is
// still being built, so it goes by the enable switches, not by what is awake.
bool HasBody(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return true;
    return false;
}

// The box is given in local space and its corners go through `m`, so rotation and uneven scale
// carry over to the triangles.
void AddBox(NavGeometry& g, const glm::mat4& m, const glm::vec3& center, const glm::vec3& half) {
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of `i` choose the side on x, y and z: corner 5 (binary 101) is at +x, -y, +z.
        const glm::vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        corner[i] = glm::vec3(m * glm::vec4(center + sign * half, 1.f));
    }
    // Each face as two triangles, wound so that Recast sees its outward normal.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const glm::vec3 mid = glm::vec3(m * glm::vec4(center, 1.f));
    for (const auto& f : kFaces) {
        const glm::vec3 &a = corner[f[0]], &b = corner[f[1]], &c = corner[f[2]], &d = corner[f[3]];
        const glm::vec3 outward = (a + b + c + d) * 0.25f - mid;
        // The normal is tested against the direction from the box's middle to the face, so a
        // mirroring matrix can't turn a face inside out. For an untransformed box with half size
        // 1, the top face 2, 3, 7, 6 has edges (2,0,0) and (2,0,2), whose cross product is
        // (0,-4,0); against the outward (0,1,0) that is -4, so the face is added in reverse and
        // points up.
        if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.f) {
            g.AddTriangle(a, b, c);
            g.AddTriangle(a, c, d);
        } else {
            g.AddTriangle(a, c, b);
            g.AddTriangle(a, d, c);
        }
    }
}

void AddMesh(NavGeometry& g, const glm::mat4& m, const TriangleMesh& mesh) {
    const auto& v = mesh.vertices;
    // Leftover indices that make no whole triangle are ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A triangle with an index past the vertices is skipped, and the rest of the mesh is still
        // used.
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        g.AddTriangle(glm::vec3(m * glm::vec4(v[a], 1.f)), glm::vec3(m * glm::vec4(v[b], 1.f)),
                      glm::vec3(m * glm::vec4(v[c], 1.f)));
    }
}

// Spheres and capsules go in as the boxes round them, which costs 12 triangles each and makes them
// slightly larger than they are. A shape that reports a fault adds nothing.
void AddCollider(NavGeometry& g, const Collider& c) {
    const ColliderShape s = c.shape();
    if (!s.Fault().empty()) return;
    const glm::mat4 m = c.transform().localToWorldMatrix();
    switch (s.kind) {
        // A negative size would swap the corners, so only its magnitude counts.
        case ColliderKind::Box: AddBox(g, m, s.center, glm::abs(s.size) * 0.5f); break;
        case ColliderKind::Sphere: AddBox(g, m, s.center, glm::vec3(s.radius)); break;
        case ColliderKind::Capsule: {
            glm::vec3 half(s.radius);
            // A capsule is at least as long as it is wide: with height 1 and radius 0.8 the half
            // length is 0.8, not 0.5.
            half[std::clamp(s.direction, 0, 2)] = std::max(s.height * 0.5f, s.radius);
            AddBox(g, m, s.center, half);
            break;
        }
        case ColliderKind::Mesh: AddMesh(g, m, *s.mesh); break;
    }
}

}  // namespace

struct NavigationSystem::Impl {
    explicit Impl(Scene& s) : scene(s) {}

    // Done means that the attempt is over, not that there is a navmesh: an empty scene ends here
    // too.
    enum class Stage { Idle, Building, Done };

    Scene& scene;
    // Set by BuildOnLoad; without it LoadStep starts nothing.
    bool requested = false;
    Stage stage = Stage::Idle;
    std::unique_ptr<NavMeshBuilder> builder;
    // Counts along x first, then z; the tiles below it have been dealt with, including those that
    // came out empty.
    int nextTile = 0;
    // The navmesh being built, kept under `key` once every tile is done.
    std::shared_ptr<NavMeshTiles> building;
    std::uint64_t key = 0;
    // The query and the crowd keep raw pointers to the navmesh. Members are destroyed last to
    // first, so these three must stay in this order for the navmesh to go last.
    std::unique_ptr<dtNavMesh, FreeNavMesh> navMesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    dtQueryFilter filter;
    // Not owned; an agent is in the list from Register to Unregister.
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    // Half sizes of the box searched round an agent for a place to stand; Finish replaces them
    // with values from the agent settings.
    float placementExtents[3] = {1.f, 2.f, 1.f};
    float largestRadius = 0.f;  // of the agents placed so far
    float unsteered = 0.f;      // seconds since the crowd last steered
    // Destinations are searched for with far more room than agents, above all up and down, so a
    // target well above the ground still finds the mesh under it.
    float targetExtents[3] = {5.f, 50.f, 5.f};

    // Gathers what is active and enabled at this moment; later changes to the scene have no effect
    // until the next build. The order of objects and components decides the order of triangles,
    // and with it the cache key.
    NavGeometry Collect() const {
        NavGeometry g;
        for (GameObject* o : scene.Objects()) {
            if (!ActiveInHierarchy(*o)) continue;
            bool bodyKnown = false, body = false;
            for (const auto& component : o->components()) {
                if (!component->enabled()) continue;
                if (auto* c = dynamic_cast<const Collider*>(component.get())) {
                    if (c->isTrigger() || !c->navigationStatic()) continue;
                    // Looked up at most once per object, and only if a collider needs it, because
                    // it walks the whole chain of parents.
                    if (!bodyKnown) {
                        body = HasBody(*o);
                        bodyKnown = true;
                    }
                    if (!body) AddCollider(g, *c);
                } else if (auto* n = dynamic_cast<const NavMeshGeometry*>(component.get())) {
                    // Taken whether or not the object has a Rigidbody, unlike colliders.
                    if (n->mesh) AddMesh(g, o->transform().localToWorldMatrix(), *n->mesh);
                }
            }
        }
        return g;
    }

    // Drops the old navmesh and starts a new one. On return the stage is Done if a kept navmesh
    // was loaded, if there was no geometry or if Detour refused the grid; otherwise it is
    // Building, with an empty navmesh waiting for its tiles.
    void Begin(const NavMeshBuildSettings& settings) {
        // Users of the navmesh go before the navmesh itself.
        crowd.reset();
        query.reset();
        navMesh.reset();
        // These indices pointed into the crowd just freed; each agent needs Place again to get a
        // new one.
        for (NavMeshAgent* a : agents) a->index_ = -1;
        NavGeometry geometry = Collect();
        nextTile = 0;
        stage = Stage::Building;
        building.reset();
        // Must be taken before the geometry is moved into the builder below.
        key = NavMeshCache::KeyOf(settings, geometry);
        if (geometry.triangleCount() > 0)
            if (auto kept = NavMeshCache::Current().Find(key); kept && Load(*kept)) {
                Log::Info("navigation: scene \"{}\" takes the navmesh kept for its layout",
                          scene.name());
                Finish(settings);
                return;
            }
        builder = std::make_unique<NavMeshBuilder>(settings, std::move(geometry));
        if (builder->empty()) {
            LogOnce(fmt::format("navigation: scene \"{}\" has no navigation geometry (static "
                                "colliders or NavMeshGeometry); no navmesh, agents stay off it",
                                scene.name()));
            Finish(settings);
            return;
        }
        dtNavMeshParams params;
        std::memset(&params, 0, sizeof(params));
        const glm::vec3 origin = builder->origin();
        params.orig[0] = origin.x;
        params.orig[1] = origin.y;
        params.orig[2] = origin.z;
        params.tileWidth = builder->tileWorldSize();
        params.tileHeight = builder->tileWorldSize();
        params.maxTiles = builder->tileCount();
        params.maxPolys = builder->maxPolysPerTile();
        building = std::make_shared<NavMeshTiles>();
        // The grid is recorded along with the tiles, so that Load can later set up an identical
        // navmesh without a builder.
        std::memcpy(building->origin, params.orig, sizeof params.orig);
        building->tileSize = params.tileWidth;
        building->maxTiles = params.maxTiles;
        building->maxPolys = params.maxPolys;
        navMesh.reset(dtAllocNavMesh());
        if (!navMesh || dtStatusFailed(navMesh->init(&params))) {
            Log::Error("navigation: the navmesh of scene \"{}\" could not be set up", scene.name());
            navMesh.reset();
            building.reset();
            Finish(settings);
        }
    }

    // Puts a kept navmesh in place; false (and no navmesh) when Detour refuses it.
    bool Load(const NavMeshTiles& kept) {
        dtNavMeshParams params;
        std::memset(&params, 0, sizeof(params));
        std::memcpy(params.orig, kept.origin, sizeof params.orig);
        params.tileWidth = kept.tileSize;
        params.tileHeight = kept.tileSize;
        params.maxTiles = kept.maxTiles;
        params.maxPolys = kept.maxPolys;
        navMesh.reset(dtAllocNavMesh());
        bool ok = navMesh && dtStatusSucceed(navMesh->init(&params));
        for (size_t i = 0; ok && i < kept.tiles.size(); ++i) {
            const std::vector<unsigned char>& tile = kept.tiles[i].data;
            // addTile takes over the memory and, with DT_TILE_FREE_DATA, frees it through Detour's
            // allocator. It also writes links into the data, so the tile is copied and the shared
            // `kept` stays unchanged.
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
            std::memcpy(data, tile.data(), tile.size());
            if (dtStatusFailed(navMesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA,
                                                0, nullptr))) {
                // A refused tile still belongs to the caller.
                dtFree(data);
                ok = false;
            }
        }
        if (!ok) {
            Log::Warning("navigation: the kept navmesh of scene \"{}\" does not load; it is built anew",
                         scene.name());
            // Throws away the tiles already added, so that Begin goes on to a full build from
            // nothing.
            navMesh.reset();
        }
        return ok;
    }

    // The navmesh as built so far, for the cache.
    std::shared_ptr<const NavMeshTiles> Built() const {
        // Null until the last tile is done. It is also null after Load, where `building` is unset,
        // so a navmesh from the cache is not written to it again.
        if (!navMesh || !building || !builder || nextTile < builder->tileCount()) return nullptr;
        return building;
    }

    // Builds up to `budget` tiles; true when every tile is done.
    bool BuildTiles(int budget) {
        if (stage != Stage::Building) return true;
        // Without a builder or navmesh there is nothing to do, and the call reports completion.
        const int total = builder && navMesh ? builder->tileCount() : 0;
        while (nextTile < total && budget-- > 0) {
            // With 4 tiles along x, tile 6 is at tx 2, tz 1.
            const int tx = nextTile % builder->tilesX();
            const int tz = nextTile / builder->tilesX();
            // Advanced before the build, so an empty tile that is skipped below still counts as
            // done and uses up budget.
            ++nextTile;
            std::vector<unsigned char> tile = builder->BuildTile(tx, tz);
            if (tile.empty()) continue;
            // Kept before Detour gets its own copy, since addTile alters the bytes it is given.
            if (building) building->tiles.push_back({tx, tz, tile});
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
            std::memcpy(data, tile.data(), tile.size());
            if (dtStatusFailed(navMesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA,
                                                0, nullptr)))
                dtFree(data);
        }
        return nextTile >= total;
    }

    // Tiles fill the range from 0.05 to 0.95, so 10 of 40 give 0.275; 1 is returned only once
    // Finish has run.
    float Progress() const {
        if (stage == Stage::Done) return 1.f;
        if (stage == Stage::Idle || !builder || builder->tileCount() == 0) return 0.f;
        return 0.05f + 0.9f * static_cast<float>(nextTile) / static_cast<float>(builder->tileCount());
    }

    // Ends the build in every case, with or without a navmesh. Without one, query and crowd stay
    // null, which is what the other methods test for.
    void Finish(const NavMeshBuildSettings& settings) {
        stage = Stage::Done;
        // Has to come before the two resets, because Built needs both the builder and `building`.
        // A navmesh with no tiles is not kept.
        if (auto built = Built(); built && CountTiles() > 0) NavMeshCache::Current().Keep(key, built);
        building.reset();
        builder.reset();
        if (navMesh && CountTiles() == 0) {
            LogOnce(fmt::format("navigation: scene \"{}\" has geometry but no walkable surface; no "
                                "navmesh, agents stay off it",
                                scene.name()));
            navMesh.reset();
        }
        if (navMesh) {
            query.reset(dtAllocNavMeshQuery());
            query->init(navMesh.get(), kQueryNodes);
            crowd.reset(dtAllocCrowd());
            // The second argument is the largest agent radius the crowd is laid out for, here
            // twice the radius used for the build.
            crowd->init(settings.maxAgents, settings.agentRadius * 2.f, navMesh.get());
            // Avoidance of middling quality: good enough for enemies, cheap for a hundred
            // (one level of refinement of the sampled velocities: a second costs 5% of a
            // 100-enemy frame and changes little in how a crowd of enemies closes in).
            dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
            p.adaptiveDivs = 5;
            p.adaptiveRings = 2;
            p.adaptiveDepth = 1;
            crowd->setObstacleAvoidanceParams(0, &p);
            // This filter serves the queries made in this class; the crowd steers with its own
            // filter 0.
            filter.setIncludeFlags(kWalkFlag);
            filter.setExcludeFlags(0);
        }
        // With radius 0.5 and height 2, an agent finds a place within 1 to each side and 2 up or
        // down.
        placementExtents[0] = placementExtents[2] = settings.agentRadius * 2.f;
        placementExtents[1] = settings.agentHeight;
    }

    int CountTiles() const {
        if (!navMesh) return 0;
        int n = 0;
        // Through a const reference, because the non-const getTile is private in Detour.
        const dtNavMesh& nm = *navMesh;
        // Tile slots are a fixed array; one without a header is free.
        for (int i = 0; i < nm.getMaxTiles(); ++i)
            if (const dtMeshTile* t = nm.getTile(i); t && t->header) ++n;
        return n;
    }

    // Translates an agent's fields for the crowd. Sizes are kept above zero and speeds from going
    // negative, whatever the agent holds.
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const {
        dtCrowdAgentParams p;
        std::memset(&p, 0, sizeof(p));
        p.radius = std::max(0.01f, a.radius_);
        p.height = std::max(0.01f, a.height_);
        p.maxAcceleration = std::max(0.f, a.acceleration_);
        p.maxSpeed = std::max(0.f, a.speed_);
        p.pathOptimizationRange = p.radius * 30.f;
        p.separationWeight = 2.f;
        if (Heading(a)) {
            // A radius of 0.5 looks 6 units round itself.
            p.collisionQueryRange = p.radius * 12.f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                            DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                            DT_CROWD_SEPARATION;
        } else {
            // An agent without a destination (or stopped) wants no velocity: it samples
            // none and steers round nobody; it only looks as far as the agents that
            // could touch it, to be pushed out of them. Those on their way still see it
            // and go round it.
            p.collisionQueryRange = (p.radius + largestRadius) * 1.05f;
            p.updateFlags = 0;
        }
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        return p;
    }

    static bool Heading(const NavMeshAgent& a) { return a.hasDestination_ && !a.isStopped_; }

    // The crowd's parameters follow whether the agent is on its way.
    void Refresh(const NavMeshAgent& a) {
        if (!crowd || a.index_ < 0) return;
        // Only ever grows: an agent that shrinks or leaves does not lower it.
        largestRadius = std::max(largestRadius, a.radius_);
        const dtCrowdAgentParams p = ParamsOf(a);
        crowd->updateAgentParameters(a.index_, &p);
    }

    bool Nearest(const glm::vec3& p, const float* extents, dtPolyRef& ref, glm::vec3& out) const {
        if (!query) return false;
        float pt[3];
        ref = 0;
        // Finding nothing counts as success in Detour and leaves `ref` at 0, so both are tested.
        // `out` is written only on true.
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, pt)) || !ref)
            return false;
        out = Vec(pt);
        return true;
    }

    // Sends the agent to its destination_, which is first replaced by the closest point on the
    // mesh. False when the agent is not in the crowd, no mesh is near the target or the crowd
    // refuses.
    bool Request(NavMeshAgent& a) {
        if (!crowd || a.index_ < 0) return false;
        dtPolyRef ref = 0;
        glm::vec3 onMesh;
        if (!Nearest(a.destination_, targetExtents, ref, onMesh)) return false;
        a.destination_ = onMesh;
        if (!crowd->requestMoveTarget(a.index_, ref, &onMesh.x)) return false;
        // The agent now needs the parameters for moving; ParamsOf picks them by its flags, which
        // must be set by this time.
        Refresh(a);
        return true;
    }

    void Remove(NavMeshAgent& a) {
        if (crowd && a.index_ >= 0) crowd->removeAgent(a.index_);
        a.index_ = -1;
    }

    // Takes the agent out of the crowd and adds it again at the mesh point nearest `where`. If
    // that fails, its object is not moved and a warning is logged once per agent, whichever of the
    // two reasons came first.
    bool Place(NavMeshAgent& a, const glm::vec3& where) {
        Remove(a);
        dtPolyRef ref = 0;
        glm::vec3 onMesh;
        if (crowd && Nearest(where, placementExtents, ref, onMesh)) {
            largestRadius = std::max(largestRadius, a.radius_);
            const dtCrowdAgentParams p = ParamsOf(a);
            a.index_ = crowd->addAgent(&onMesh.x, &p);
            if (a.index_ < 0 && !a.offMeshReported_) {
                a.offMeshReported_ = true;
                Log::Warning("navigation: the crowd of scene \"{}\" is full; the agent on \"{}\" "
                             "stays where it is",
                             scene.name(), a.gameObject().name);
            }
        } else if (!a.offMeshReported_) {
            a.offMeshReported_ = true;
            Log::Warning("navigation: the agent on \"{}\" at ({}, {}, {}) is not on the navmesh; "
                         "it stays where it is and takes no destination",
                         a.gameObject().name, where.x, where.y, where.z);
        }
        // Recorded on failure as well, so AfterUpdate does not try again each frame but only when
        // the object has moved.
        a.lastPlaced_ = where;
        if (a.index_ < 0) return false;
        // The agent stands on the mesh from the start.
        a.transform().SetPosition(onMesh);
        // Read back rather than taken from onMesh, so that a rounding in the transform is not
        // mistaken for a move by game code.
        a.lastPlaced_ = a.transform().position();
        // Leaving the crowd lost the agent's path, so it is asked for again.
        if (a.hasDestination_ && !a.isStopped_) Request(a);
        return true;
    }

    void EnsureBuilt(NavigationSystem& system) {
        if (stage == Stage::Done) return;
        if (stage == Stage::Idle) Begin(system.settings);
        // A second test, not an else: Begin may already have gone to Done, and then Finish must
        // not run twice.
        if (stage == Stage::Building) {
            BuildTiles(1 << 30);
            Finish(system.settings);
        }
    }

    // Turns the object about the vertical axis towards its motion, by at most degreesPerSecond *
    // dt. The rotation written has heading only, so any tilt is dropped.
    static void Turn(Transform& t, const glm::vec3& velocity, float degreesPerSecond, float dt) {
        const glm::vec2 flat(velocity.x, velocity.z);
        // Below 0.1 units a second the direction says little, and the object keeps its heading.
        if (glm::length(flat) < 0.1f) return;
        const glm::vec3 f = t.forward();
        const float current = std::atan2(f.x, f.z);
        const float wanted = std::atan2(flat.x, flat.y);
        // Takes the short way round: from 170 to -170 degrees the difference is -340, which
        // becomes +20.
        float delta = std::remainder(wanted - current, 2.f * glm::pi<float>());
        // Already facing its motion (to a hundredth of a degree): the turn is not written.
        if (std::abs(delta) < 2e-4f) return;
        // At 120 degrees a second and a frame of 0.05 s, the limit is 6 degrees.
        const float most = glm::radians(std::max(0.f, degreesPerSecond)) * dt;
        delta = std::clamp(delta, -most, most);
        t.SetRotation(glm::angleAxis(current + delta, glm::vec3(0.f, 1.f, 0.f)));
    }
};

NavigationSystem::NavigationSystem(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// Agents and obstacles may outlive the system, so their pointers to it are cleared; an obstacle's
// destructor tests that pointer.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : impl_->agents) {
        a->system_ = nullptr;
        a->index_ = -1;
    }
    for (NavMeshObstacle* o : impl_->obstacles) o->system_ = nullptr;
}

// Only records the settings and the wish; the work is done by the LoadStep calls that follow.
NavigationSystem& NavigationSystem::BuildOnLoad(const NavMeshBuildSettings& settings) {
    NavigationSystem& system = Engine::Current().BuildTarget().System<NavigationSystem>();
    system.settings = settings;
    system.impl_->requested = true;
    return system;
}

// Returns the share done, with 1 for finished or nothing to do. The first call collects the
// geometry and tries the cache, and tiles are built from the second call on.
float NavigationSystem::LoadStep() {
    Impl& n = *impl_;
    if (n.stage == Impl::Stage::Idle) {
        if (!n.requested) return 1.f;
        n.Begin(settings);
        return n.Progress();
    }
    // At least one tile a call, so a setting of zero or less can't stall the load.
    if (n.stage == Impl::Stage::Building && n.BuildTiles(std::max(1, settings.tilesPerLoadStep)))
        n.Finish(settings);
    return n.Progress();
}

void NavigationSystem::Build() {
    Impl& n = *impl_;
    // Going back to Idle makes EnsureBuilt start over, even after a finished build.
    n.stage = Impl::Stage::Idle;
    n.EnsureBuilt(*this);
    // Begin freed the crowd, so every agent has to be placed in the new one.
    for (NavMeshAgent* a : n.agents) n.Place(*a, a->transform().position());
}

// While tiles are still being added the navmesh exists but is incomplete, hence the second test.
bool NavigationSystem::hasNavMesh() const { return impl_->navMesh != nullptr && impl_->stage == Impl::Stage::Done; }

int NavigationSystem::tileCount() const { return impl_->CountTiles(); }

std::uint64_t NavigationSystem::layoutKey() const { return impl_->key; }

bool NavigationSystem::SamplePosition(const glm::vec3& point, glm::vec3& onMesh,
                                      float maxDistance) const {
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 found;
    // The search covers a box, whose corners lie farther off than maxDistance: for 2 they are
    // about 3.46 away. The distance test trims it to a sphere.
    if (!impl_->Nearest(point, extents, ref, found) || glm::distance(found, point) > maxDistance)
        return false;
    onMesh = found;
    return true;
}

bool NavigationSystem::FindPath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners, float maxDistance) const {
    // Cleared before any test, so a false result leaves no corners from an earlier call.
    corners.clear();
    const Impl& n = *impl_;
    if (!n.query) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef start = 0, end = 0;
    glm::vec3 a, b;
    if (!n.Nearest(from, extents, start, a) || !n.Nearest(to, extents, end, b)) return false;
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(n.query->findPath(start, end, &a.x, &b.x, &n.filter, polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return false;
    // A partial path ends at the polygon nearest the goal: aim for its closest point.
    glm::vec3 goal = b;
    // Also covers a path cut off at kMaxPolys, whose last polygon is not the goal's either.
    if (polys[polyCount - 1] != end) n.query->closestPointOnPoly(polys[polyCount - 1], &b.x, &goal.x, nullptr);
    constexpr int kMaxCorners = 64;
    float points[kMaxCorners * 3];
    int count = 0;
    if (dtStatusFailed(n.query->findStraightPath(&a.x, &goal.x, polys, polyCount, points, nullptr, nullptr,
                                                 &count, kMaxCorners)))
        return false;
    for (int i = 0; i < count; ++i) corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    return !corners.empty();
}

void NavigationSystem::AfterUpdate(float dt) {
    Impl& n = *impl_;
    // Written as a negation so that a NaN time step is turned away as well.
    if (!(dt > 0.f) || !n.crowd) return;
    // Game code that moved an agent's object puts the agent there.
    for (NavMeshAgent* a : n.agents) {
        // lastPlaced_ is where this class last left the object; a larger difference means that
        // something else moved it.
        const glm::vec3 p = a->transform().position();
        if (glm::distance(p, a->lastPlaced_) > 1e-4f) n.Place(*a, p);
    }
    // The crowd steers kCrowdInterval apart (a new destination waits for it); in the
    // frames between, each agent goes on at the velocity the crowd last gave it.
    n.unsteered += dt;
    if (n.unsteered >= kCrowdInterval) {
        const float step = n.unsteered;
        n.unsteered = 0.f;
        // A step of 0.12 s becomes 3 slices of 0.04 s, each within kMaxCrowdStep.
        const int slices = std::max(1, static_cast<int>(std::ceil(step / kMaxCrowdStep)));
        for (int i = 0; i < slices; ++i)
            n.crowd->update(step / static_cast<float>(slices), nullptr);
    }
    for (NavMeshAgent* a : n.agents) {
        if (a->index_ < 0) continue;
        const dtCrowdAgent* ag = n.crowd->getAgent(a->index_);
        if (!ag || !ag->active) continue;
        Transform& t = a->transform();
        // `unsteered` is 0 right after steering, so the agent is then exactly where the crowd has
        // it; in between it runs ahead by its velocity times the time since.
        const glm::vec3 p = Vec(ag->npos) + Vec(ag->vel) * n.unsteered;
        // A standing agent is not written again: a write moves its whole object,
        // bodies and all, for the physics step to take up.
        if (p != t.position()) t.SetPosition(p);
        Impl::Turn(t, Vec(ag->vel), a->angularSpeed_, dt);
        // Must follow the write above, or the next frame would take this move for one by game
        // code.
        a->lastPlaced_ = t.position();
    }
}

void NavigationSystem::DrawDebug(DebugLines& out) const {
    const Impl& n = *impl_;
    if (n.navMesh) {
        const glm::vec3 edge(0.1f, 0.6f, 0.9f);
        const dtNavMesh& nm = *n.navMesh;
        for (int i = 0; i < nm.getMaxTiles(); ++i) {
            const dtMeshTile* tile = nm.getTile(i);
            if (!tile || !tile->header) continue;
            for (int p = 0; p < tile->header->polyCount; ++p) {
                const dtPoly& poly = tile->polys[p];
                // Leaves out off-mesh links, which are not areas with an outline.
                if (poly.getType() != DT_POLYTYPE_GROUND) continue;
                for (int v = 0; v < poly.vertCount; ++v) {
                    const float* a = &tile->verts[poly.verts[v] * 3];
                    // The remainder leads from the last vertex back to the first and closes the
                    // outline.
                    const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                    out.Add(Vec(a), Vec(b), edge);
                }
            }
        }
    }
    if (n.crowd) {
        const glm::vec3 path(1.f, 0.8f, 0.1f);
        for (const NavMeshAgent* a : n.agents) {
            if (a->index_ < 0) continue;
            const dtCrowdAgent* ag = n.crowd->getAgent(a->index_);
            if (!ag || !ag->active || ag->targetState == DT_CROWDAGENT_TARGET_NONE) continue;
            glm::vec3 from = Vec(ag->npos);
            for (int c = 0; c < ag->ncorners; ++c) {
                const glm::vec3 to = Vec(&ag->cornerVerts[c * 3]);
                out.Add(from, to, path);
                from = to;
            }
        }
    }
    const glm::vec3 box(0.9f, 0.3f, 0.2f);
    for (const NavMeshObstacle* o : n.obstacles) {
        const glm::mat4 m = o->transform().localToWorldMatrix();
        const glm::vec3 h = o->size * 0.5f;
        auto corner = [&](int i) {
            const glm::vec3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
            return glm::vec3(m * glm::vec4(o->center + s * h, 1.f));
        };
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) out.Add(corner(i), corner(i | bit), box);
    }
}

// ---------------------------------------------------------------- agents

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.system_) return;
    Impl& n = *impl_;
    agent.system_ = this;
    n.agents.push_back(&agent);
    // If loading has not finished the navmesh, all of the remaining work happens inside this call.
    n.EnsureBuilt(*this);
    n.Place(agent, agent.transform().position());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Impl& n = *impl_;
    // Done while index_ is still valid, so that the agent's slot in the crowd is freed.
    n.Remove(agent);
    std::erase(n.agents, &agent);
    agent.system_ = nullptr;
}

// Obstacles are only listed for DrawDebug; neither the navmesh nor the crowd is told of them.
void NavigationSystem::Register(NavMeshObstacle& obstacle) {
    if (obstacle.system_) return;
    obstacle.system_ = this;
    impl_->obstacles.push_back(&obstacle);
}

void NavigationSystem::Unregister(NavMeshObstacle& obstacle) {
    std::erase(impl_->obstacles, &obstacle);
    obstacle.system_ = nullptr;
}

bool NavigationSystem::RequestMove(NavMeshAgent& agent) { return impl_->Request(agent); }

// The agent's flags must already say that it is stopped or has no destination, because Refresh
// chooses the parameters by them.
void NavigationSystem::Stop(NavMeshAgent& agent) {
    if (!impl_->crowd || agent.index_ < 0) return;
    impl_->crowd->resetMoveTarget(agent.index_);
    impl_->Refresh(agent);
}

void NavigationSystem::UpdateParameters(NavMeshAgent& agent) { impl_->Refresh(agent); }

bool NavigationSystem::Place(NavMeshAgent& agent, const glm::vec3& where) {
    return impl_->Place(agent, where);
}

bool NavigationSystem::AgentOnMesh(const NavMeshAgent& agent) const {
    if (!impl_->crowd || agent.index_ < 0) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.index_);
    // The crowd marks an agent invalid when it no longer stands on a usable polygon.
    return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationSystem::AgentHasPath(const NavMeshAgent& agent) const {
    if (!AgentOnMesh(agent) || !agent.hasDestination_) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.index_);
    // True as well while the path is still being worked out, not only once it is found.
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

// Length of the way left along the path, or 0 without one. Until the crowd has a valid path, the
// straight distance to the destination stands in for it, which may be shorter than the real way.
float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!AgentHasPath(agent)) return 0.f;
    const Impl& n = *impl_;
    const dtCrowdAgent* ag = n.crowd->getAgent(agent.index_);
    const glm::vec3 at = Vec(ag->npos);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0)
        return glm::distance(at, agent.destination_);
    constexpr int kMaxCorners = 256;
    float corners[kMaxCorners * 3];
    int count = 0;
    const dtStatus s = n.query->findStraightPath(ag->npos, ag->corridor.getTarget(),
                                                 ag->corridor.getPath(), ag->corridor.getPathCount(),
                                                 corners, nullptr, nullptr, &count, kMaxCorners);
    if (dtStatusFailed(s) || count == 0) return glm::distance(at, Vec(ag->corridor.getTarget()));
    float total = 0.f;
    glm::vec3 from = at;
    // From (0,0,0) by way of (3,0,0) to (3,0,4) this adds 3 and 4 to 7, where the straight line
    // would be 5.
    for (int i = 0; i < count; ++i) {
        const glm::vec3 to = Vec(&corners[i * 3]);
        total += glm::distance(from, to);
        from = to;
    }
    return total;
}

glm::vec3 NavigationSystem::AgentVelocity(const NavMeshAgent& agent) const {
    // Also keeps the lookup below from using a negative index or a missing crowd.
    if (!AgentOnMesh(agent)) return glm::vec3(0.f);
    return Vec(impl_->crowd->getAgent(agent.index_)->vel);
}

}  // namespace rf
