#include "platform/render/AutoRenderScale.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDraws.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/CaseName.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace rf::test {
namespace {

MeshInstance At(glm::vec3 p, glm::vec3 scale = glm::vec3(1.f)) {
    MeshInstance i;
    i.model = glm::scale(glm::translate(glm::mat4(1.f), p), scale);
    i.color = {p.x, p.y, p.z, 1.f};  // tells the instances apart
    return i;
}

// 1000 pixels on screen for a metre at a metre: a 1 m ball is 48 px across at about
// 21 m and 16 px at 62.5 m.
const DetailView kView{{0, 0, 0}, 1000.f};

struct DetailCase {
    const char* name;
    glm::vec3 at;
    float size;
    int detail;
};

class DetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(DetailTest, RoundSolidsLoseTrianglesWithTheSizeTheyCover) {
    const DetailCase& c = GetParam();
    EXPECT_EQ(MeshDraws::DetailOf(At(c.at, glm::vec3(c.size)), kView), c.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DetailTest,
    ::testing::Values(DetailCase{"near", {0, 0, 10}, 1.f, 0}, DetailCase{"at 20 m", {0, 0, 20}, 1.f, 0},
                      DetailCase{"at 30 m", {0, 0, 30}, 1.f, 1}, DetailCase{"at 60 m", {0, 0, 60}, 1.f, 1},
                      DetailCase{"at 70 m", {0, 0, 70}, 1.f, 2},
                      DetailCase{"big and far", {0, 0, 70}, 4.f, 0},
                      DetailCase{"around the eye", {0, 0, 1}, 3.f, 0}),
    [](const ::testing::TestParamInfo<DetailCase>& info) { return CaseName(info.param.name); });

TEST(MeshDrawsTest, LowerDetailsHaveFewerTriangles) {
    for (const PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Capsule}) {
        size_t last = PrimitiveMesh::Of(shape, 0).indices.size();
        for (int d = 1; d < PrimitiveMesh::kDetailLevels; ++d) {
            const size_t n = PrimitiveMesh::Of(shape, d).indices.size();
            EXPECT_LT(n, last);
            last = n;
        }
    }
    EXPECT_EQ(PrimitiveMesh::Of(PrimitiveShape::Sphere, 0).indices.size(), 320u * 3);
}

// Opaque batches come apart by detail and by mirror, every instance drawn once;
// see-through batches keep their back-to-front order in one draw each.
TEST(MeshDrawsTest, PlansEachInstanceOnceInDrawsOfOneDetailAndTurn) {
    const std::vector<MeshInstance> ballList{At({0, 0, 5}), At({0, 0, 100}),
                                             At({0, 0, 6}, {-1, 1, 1}), At({0, 0, 40})};
    const std::vector<MeshInstance> planeList{At({0, 0, 100}, {-1, 1, 1})};
    const MeshBatch balls{PrimitiveShape::Sphere, ballList};
    const MeshBatch planes{PrimitiveShape::Plane, planeList};
    std::vector<MeshInstance> instances;
    std::vector<MeshDraw> draws;
    MeshDraws::Plan({balls, planes}, true, kView, instances, draws);
    ASSERT_EQ(instances.size(), 5u);
    ASSERT_EQ(draws.size(), 5u);
    const auto z = [&](const MeshDraw& d, size_t k) { return instances[d.first + k].color.z; };
    // Sphere: near unmirrored (z 5), near mirrored (6), middle (40), far (100).
    EXPECT_EQ(draws[0].detail, 0);
    EXPECT_FALSE(draws[0].mirrored);
    EXPECT_EQ(z(draws[0], 0), 5.f);
    EXPECT_TRUE(draws[1].mirrored);
    EXPECT_EQ(z(draws[1], 0), 6.f);
    EXPECT_EQ(draws[2].detail, 1);
    EXPECT_EQ(z(draws[2], 0), 40.f);
    EXPECT_EQ(draws[3].detail, 2);
    EXPECT_EQ(z(draws[3], 0), 100.f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(draws[static_cast<size_t>(i)].culled);
    // A plane is seen from both sides, mirrored or not.
    EXPECT_FALSE(draws[4].culled);
    EXPECT_FALSE(draws[4].mirrored);

    MeshDraws::Plan({balls}, false, kView, instances, draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FALSE(draws[0].culled);
    EXPECT_EQ(draws[0].count, 4u);
    EXPECT_EQ(instances[1].color.z, 100.f);  // the batch's own order
}

// A plain solid is drawn by the program without the pattern: a patterned solid among
// plain ones must get a draw (and a program) of its own, or it loses its pattern; a
// see-through batch, drawn as one, takes the patterned program when any solid has one.
// A small map draws its round solids at the detail it asks for.
TEST(MeshDrawsTest, PatternedSolidsAreDrawnApartFromPlainOnes) {
    MeshInstance striped = At({0, 0, 7});
    striped.params.x = static_cast<float>(TexturePattern::Stripes);
    const std::vector<MeshInstance> boxList{At({0, 0, 5}), striped, At({0, 0, 9})};
    const MeshBatch boxes{PrimitiveShape::Cube, boxList};
    std::vector<MeshInstance> instances;
    std::vector<MeshDraw> draws;
    MeshDraws::Plan({boxes}, true, kView, instances, draws);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(draws[0].patterned);
    EXPECT_EQ(draws[0].count, 2u);
    EXPECT_TRUE(draws[1].patterned);
    EXPECT_EQ(instances[draws[1].first].color.z, 7.f);

    MeshDraws::Plan({boxes}, false, kView, instances, draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].patterned);

    DetailView map;
    map.fixedDetail = PrimitiveMesh::kDetailLevels - 1;
    EXPECT_EQ(MeshDraws::DetailOf(At({0, 0, 1}, glm::vec3(50.f)), map), map.fixedDetail);
}

// Frames of a renderer whose frame time is `fixed` plus `pixels` at full scale times
// the share of the view's pixels drawn.
struct Renderer {
    double fixed, pixels;
    double Frame(float scale) const { return fixed + pixels * scale * scale; }
};

float RunFor(AutoRenderScale& auto_, const Renderer& r, double seconds) {
    for (double t = 0; t < seconds;) {
        const double frame = r.Frame(auto_.scale());
        auto_.Update(frame);
        t += frame;
    }
    return auto_.scale();
}

TEST(AutoRenderScaleTest, StepsDownWhileTheViewsPixelsHoldFramesBackAndNeverBelowHalf) {
    AutoRenderScale scale;
    const Renderer slowPixels{0.004, 0.08};  // 84 ms at full scale, 24 ms at half
    EXPECT_EQ(RunFor(scale, {0.0, 1.0 / 30.0}, 2.0), 1.f);  // the first two seconds say nothing
    EXPECT_EQ(RunFor(scale, {0.0, 1.0 / 60.0}, 3.0), 1.f);  // fast enough
    for (int i = 0; i < 3; ++i) scale.Update(0.5);          // hitches are left out
    EXPECT_EQ(scale.scale(), 1.f);
    EXPECT_EQ(RunFor(scale, slowPixels, 1.05), 0.875f);  // one slow second: one step
    EXPECT_EQ(RunFor(scale, slowPixels, 20.0), AutoRenderScale::kLowest);
    EXPECT_FALSE(scale.settled());
    EXPECT_EQ(RunFor(scale, {0.0, 1.0 / 120.0}, 5.0), AutoRenderScale::kLowest);  // it stays down
}

TEST(AutoRenderScaleTest, TakesBackAStepThatDidNotMakeFramesFaster) {
    AutoRenderScale scale;
    const Renderer slowElsewhere{0.040, 0.002};  // the view's pixels are not the cost
    EXPECT_EQ(RunFor(scale, slowElsewhere, 3.1), 0.875f);
    EXPECT_EQ(RunFor(scale, slowElsewhere, 1.1), 1.f);
    EXPECT_TRUE(scale.settled());
    EXPECT_EQ(RunFor(scale, slowElsewhere, 20.0), 1.f);
}

}  // namespace
}  // namespace rf::test
