/*
 * Checks that the instances kept from frame to frame equal a full rebuild of the scene, and that a
 * frame rewrites only what changed. Gathered flattens the batches that SceneBatches::Collect
 * returns, Expected builds the same kind of list straight from the registered meshes, and both are
 * sorted so that they compare with ==. KeptRuns holds a second copy of the opaque runs, fed by
 * nothing but the stretches the store reports. Registry and store are reached through
 * DrawRegistry::Get(), not through Level, and patched() has to be read right after the frame it is
 * meant to count.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshStore.h"
#include "platform/render/SceneBatches.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rf::test {
namespace {

// One drawn solid as numbers: shape, see-through or not, world matrix and the look.
using Seen = std::vector<float>;

// Gives 34 floats: 2 for shape and transparency, 16 for the matrix and 16 for the four vectors.
// They are compared exactly, without tolerance, so Expected has to reach its values by the same
// arithmetic as the store. A new field in MeshInstance goes unchecked until it is added here.
Seen Describe(PrimitiveShape shape, bool seeThrough, const MeshInstance& i) {
    Seen s{static_cast<float>(shape), seeThrough ? 1.f : 0.f};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) s.push_back(i.model[c][r]);
    for (const glm::vec4& v : {i.color, i.patternColor, i.uv, i.params})
        s.insert(s.end(), {v.x, v.y, v.z, v.w});
    return s;
}

// What the frame draws, in no order.
std::vector<Seen> Gathered(const SceneBatches& frame) {
    std::vector<Seen> out;
    for (const MeshBatch& b : frame.opaque)
        for (const MeshInstance& i : b.instances) out.push_back(Describe(b.shape, false, i));
    for (const MeshBatch& b : frame.seeThrough)
        for (const MeshInstance& i : b.instances) out.push_back(Describe(b.shape, true, i));
    // Batches are grouped by shape while Expected follows the registry, so only sorted lists can
    // be compared. Duplicates stay in, so a mesh drawn twice still shows up as a difference.
    std::sort(out.begin(), out.end());
    return out;
}

// What it should draw, worked out afresh from every visible mesh as it stands.
std::vector<Seen> Expected() {
    std::vector<Seen> out;
    // Nothing here asks whether a mesh is enabled or its object active: a hidden mesh is left out
    // only because the registry does not list it.
    for (const MeshRenderer* mesh : DrawRegistry::Get().meshes.items()) {
        const Material& m = mesh->material();
        // A mesh with alpha 0 is still registered but must yield no instance at all, neither
        // opaque nor see-through.
        if (m.color.w <= 0.f) continue;
        MeshInstance i;
        i.model = mesh->transform().localToWorldMatrix();
        i.color = m.color;
        i.patternColor = m.patternColor;
        i.uv = {m.textureOffset, m.textureScale};
        // The packing has to match the store's slot for slot: pattern number, unlit as 1 or 0,
        // then two zeros.
        i.params = {static_cast<float>(m.pattern), m.unlit ? 1.f : 0.f, 0.f, 0.f};
        // Alpha decides the list: the glass at 0.5 is see-through, while exactly 1 counts as
        // opaque.
        out.push_back(Describe(mesh->shape(), m.color.w < 1.f, i));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What a renderer keeps of the opaque runs on the GPU, patched only where the store
// says it wrote them.
struct KeptRuns {
    std::array<std::vector<MeshInstance>, MeshStore::kRunCount> runs;

    // Call it after a frame. Several frames may pass between two calls, so the stretch reported
    // for a run has to cover the writes of all of them.
    void Take(MeshStore& store) {
        for (int r = 0; r < MeshStore::kRunCount; ++r) {
            const MeshStore::Stretch written = store.TakeWritten(r);
            auto& kept = runs[static_cast<size_t>(r)];
            const auto& run = store.run(r);
            // The size follows the run even when nothing was written. Slots gained by growing hold
            // no scene data until the reported stretch fills them, so a stretch that is too short
            // leaves a mismatch for Matches to find.
            kept.resize(run.size());
            for (size_t i = written.from; i < written.to; ++i) kept[i] = run[i];
        }
    }
    // Compares whole runs, not just the reported stretches, because the error looked for is an
    // instance that changed outside them. See-through meshes are not covered here; Gathered checks
    // those.
    bool Matches(const MeshStore& store) const {
        for (int r = 0; r < MeshStore::kRunCount; ++r) {
            const auto& kept = runs[static_cast<size_t>(r)];
            const auto& run = store.run(r);
            if (kept.size() != run.size()) return false;
            for (size_t i = 0; i < run.size(); ++i)
                if (Describe(MeshStore::ShapeOf(r), false, kept[i]) !=
                    Describe(MeshStore::ShapeOf(r), false, run[i]))
                    return false;
        }
        return true;
    }
};

// A small scene with one mesh for each kind of change. The pointers are filled while the scene
// loads and are not owned, so a case that destroys an object must not use its pointer afterwards.
struct Level {
    TestWorld world;
    GameObject* rig = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* ball = nullptr;
    MeshRenderer* glass = nullptr;
    MeshRenderer* twinA = nullptr;
    MeshRenderer* twinB = nullptr;

    // Static, so that a test can also add meshes once the level is loaded. The position is local:
    // for the arm it is an offset from the rig.
    static MeshRenderer& Solid(const char* name, Transform* parent, PrimitiveShape shape,
                               glm::vec3 at, glm::vec4 color) {
        GameObject& o = GameObject::Create(name, parent);
        o.transform().SetLocalPosition(at);
        auto& mesh = o.AddComponent<MeshRenderer>();
        mesh.SetShape(shape);
        mesh.SetColor(color);
        return mesh;
    }

    explicit Level(int props) {
        world.Load("Level", [&] {
            // The props differ only in x, two units apart, so an instance written to the wrong
            // slot shows up through its matrix.
            for (int i = 0; i < props; ++i)
                Solid("Prop", nullptr, PrimitiveShape::Cube, {i * 2.f, 0, 5},
                      {0.5f, 0.5f, 0.5f, 1});
            // The rig has no mesh of its own. Together with the arm, box, ball, glass and the two
            // twins, a level therefore holds props + 6 meshes.
            rig = &GameObject::Create("Rig");
            Solid("Arm", &rig->transform(), PrimitiveShape::Capsule, {1, 2, 0}, {0, 0, 1, 1});
            box = &Solid("Box", nullptr, PrimitiveShape::Cube, {3, 0, 0}, {1, 0, 0, 1});
            ball = &Solid("Ball", nullptr, PrimitiveShape::Sphere, {-3, 1, 0}, {1, 1, 0, 1});
            glass = &Solid("Glass", nullptr, PrimitiveShape::Cube, {0, 1, 8}, {0, 1, 1, 0.5f});
            twinA = &Solid("Twin", nullptr, PrimitiveShape::Cube, {0, 0, -4}, {1, 0, 1, 1});
            // Two renderers on one object share its transform but are separate instances. Their
            // different shapes keep them apart in the described lists.
            twinB = &twinA->gameObject().AddComponent<MeshRenderer>();
            twinB->SetShape(PrimitiveShape::Sphere);
        });
    }
    // The argument is the same for every frame, so two frames differ only by what the test did in
    // between.
    SceneBatches Frame() { return SceneBatches::Collect({0, 5, -20}); }
};

// The change runs between two checked frames and may collect frames of its own when the order of
// steps matters.
struct ChangeCase {
    const char* name;
    std::function<void(Level&)> change;
};

class MeshStoreChangeTest : public ::testing::TestWithParam<ChangeCase> {};

// Whatever game code does to a mesh between frames, the kept instances show the
// scene as it stands; the next frame, with nothing changed, writes none of them.
TEST_P(MeshStoreChangeTest, TheFrameDrawsTheSceneAsItStands) {
    Level level(20);
    MeshStore& store = DrawRegistry::Get().meshStore;
    KeptRuns kept;
    // Stops here if the untouched level is already wrong, since the change would then prove
    // nothing.
    ASSERT_EQ(Gathered(level.Frame()), Expected());
    kept.Take(store);
    GetParam().change(level);
    EXPECT_EQ(Gathered(level.Frame()), Expected());
    kept.Take(store);
    // The frame itself can be right while the reported stretch is too short. This catches that
    // case, which the comparison above cannot see.
    EXPECT_TRUE(kept.Matches(store)) << "a written instance was not told";
    const SceneBatches again = level.Frame();
    // Must be read before another frame is collected, as it speaks of the frame just made.
    EXPECT_EQ(store.patched(), 0u);
    EXPECT_EQ(Gathered(again), Expected());
}

// The case names hold spaces and commas, which googletest does not accept in test names, so they
// pass through CaseName. The resulting names have to stay unique.
INSTANTIATE_TEST_SUITE_P(
    Changes, MeshStoreChangeTest,
    ::testing::Values(ChangeCase{"moved",
                                 [](Level& l) {
                                     l.box->transform().SetPosition({9, 1, 2});
                                 }},
                      ChangeCase{"its parent moved",
                                 [](Level& l) {
                                     // Moves the arm without touching it: its offset {1, 2, 0}
                                     // becomes {2, -2, 0}. The single negative factor also mirrors
                                     // it.
                                     l.rig->transform().SetLocalScale({2, -1, 1});
                                 }},
                      ChangeCase{"turned inside out",
                                 [](Level& l) {
                                     // One negative factor gives the matrix a negative
                                     // determinant, which reverses the winding of the triangles.
                                     l.box->transform().SetLocalScale({-1, 1, 1});
                                 }},
                      ChangeCase{"repainted",
                                 [](Level& l) {
                                     l.box->SetColor({0, 1, 0, 1});
                                 }},
                      ChangeCase{"pattern scrolled",
                                 [](Level& l) {
                                     l.ball->SetTextureOffset({0.3f, 0.1f});
                                 }},
                      ChangeCase{"material replaced",
                                 [](Level& l) {
                                     Material m;
                                     m.pattern = TexturePattern::Stripes;
                                     m.patternColor = {0, 0, 0, 1};
                                     m.textureScale = {3, 1};
                                     m.unlit = true;
                                     l.ball->SetMaterial(m);
                                 }},
                      ChangeCase{"faded to see-through", [](Level& l) { l.box->SetAlpha(0.4f); }},
                      ChangeCase{"made opaque again", [](Level& l) { l.glass->SetAlpha(1.f); }},
                      ChangeCase{"see-through moved",
                                 [](Level& l) {
                                     l.glass->transform().SetPosition({1, 1, 1});
                                 }},
                      ChangeCase{"faded out", [](Level& l) { l.box->SetAlpha(0.f); }},
                      ChangeCase{"moved while faded out, then shown",
                                 [](Level& l) {
                                     // The frames in between make the store handle fading, moving
                                     // and showing one at a time. Without them the three changes
                                     // would merge into one, and a move missed while the box had
                                     // no instance would go unnoticed.
                                     l.box->SetAlpha(0.f);
                                     (void)l.Frame();
                                     l.box->transform().SetPosition({0, 7, 0});
                                     (void)l.Frame();
                                     l.box->SetAlpha(1.f);
                                 }},
                      ChangeCase{"shape changed",
                                 [](Level& l) { l.box->SetShape(PrimitiveShape::Sphere); }},
                      ChangeCase{"disabled", [](Level& l) { l.box->SetEnabled(false); }},
                      ChangeCase{"moved while hidden, then shown",
                                 [](Level& l) {
                                     // Position and colour both change while the box is inactive,
                                     // so showing it again must not bring back the instance it had
                                     // before.
                                     l.box->gameObject().SetActive(false);
                                     (void)l.Frame();
                                     l.box->transform().SetPosition({4, 4, 4});
                                     l.box->SetColor({0, 0, 1, 1});
                                     l.box->gameObject().SetActive(true);
                                 }},
                      ChangeCase{"destroyed",
                                 [](Level& l) {
                                     Destroy(&l.box->gameObject());
                                     // The step comes before the next frame, so that frame is
                                     // collected with the box gone.
                                     l.world.Step();
                                 }},
                      ChangeCase{"two on one object moved",
                                 [](Level& l) {
                                     // One move has to reach two instances, a cube and a sphere.
                                     l.twinA->transform().SetPosition({5, 5, 5});
                                 }},
                      ChangeCase{"the first of two left, the other moved",
                                 [](Level& l) {
                                     // The frame in between removes the first twin's instance, so
                                     // the later move must still find the second through the
                                     // transform they share.
                                     l.twinA->SetEnabled(false);
                                     (void)l.Frame();
                                     l.twinB->transform().SetPosition({-5, 0, 0});
                                 }},
                      ChangeCase{"the second of two left, the first moved",
                                 [](Level& l) {
                                     // Destroys only the component; the object and its first
                                     // renderer live on. No frame is collected before the move, so
                                     // one frame has to handle both the removal and the move.
                                     Destroy(l.twinB);
                                     l.world.Step();
                                     l.twinA->transform().SetPosition({-5, 0, 0});
                                 }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return CaseName(info.param.name); });

// A level's standing meshes cost a frame nothing: only the moved and the repainted
// ones are written.
TEST(MeshStoreTest, AFrameWritesOnlyWhatMovedOrWasRepainted) {
    Level level(1000);
    SceneBatches frame = level.Frame();
    // 1000 props and the six other meshes.
    EXPECT_EQ(frame.MeshCount(), 1006u);
    level.box->transform().SetPosition({1, 2, 3});
    level.rig->transform().SetPosition({0, 1, 0});  // and its arm with it
    level.ball->SetColor({0, 0, 0, 1});
    level.ball->SetTextureOffset({1, 0});  // the same mesh twice: looked at once
    frame = level.Frame();
    // The box, the arm and the ball: the rig has no mesh to write, and the ball's two changes
    // count once.
    EXPECT_EQ(DrawRegistry::Get().meshStore.patched(), 3u);
    EXPECT_EQ(frame.MeshCount(), 1006u);
    frame = level.Frame();
    EXPECT_EQ(DrawRegistry::Get().meshStore.patched(), 0u);
}

// With no frame drawn (a run without a window), meshes made and destroyed, and
// standing ones moved, do not pile up in the store; the next frame still shows the
// scene as it stands.
TEST(MeshStoreTest, WhatWaitsForAFrameStaysWithinTheMeshesListed) {
    // The frame collected next empties the store of the level's own meshes, so what waits later
    // comes from the rounds below.
    Level level(20);
    (void)level.Frame();
    MeshStore& store = DrawRegistry::Get().meshStore;
    for (int round = 0; round < 20; ++round) {
        std::vector<GameObject*> shots;
        for (int i = 0; i < 200; ++i)
            shots.push_back(&Level::Solid("Shot", nullptr, PrimitiveShape::Cube,
                                          {static_cast<float>(i), 1, static_cast<float>(round)},
                                          {1, 1, 1, 1})
                                 .gameObject());
        // Moves the same standing mesh in each round, which must not add a new entry every time.
        level.box->transform().SetPosition({0, static_cast<float>(round), 0});
        for (GameObject* shot : shots) Destroy(shot);
        level.world.Step();
    }
    // The rounds make 4000 shots in all, but at most 226 meshes exist at once: 200 shots and the
    // level's 26. The bound leaves room for some leftovers yet fails if every shot stays behind.
    EXPECT_LT(store.pending(), 2000u);
    EXPECT_EQ(Gathered(level.Frame()), Expected());
}

}  // namespace
}  // namespace rf::test
