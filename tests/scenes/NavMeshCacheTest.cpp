/*
 * Checks that a navmesh kept on disk matches a fresh build, is taken again by a later run, and is
 * replaced when its layout changes or its file is damaged. Each TestWorld in a block of its own
 * plays one run of the game, while the Folder outlives the blocks so that its files remain for the
 * next run. The log tells whether a mesh was taken or built, since the finished mesh does not show
 * it.
 */
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace rf::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, gone afterwards.
struct Folder {
    // The process id and the test's name keep tests running side by side apart. gtest knows the
    // current test only while one is running, so a Folder must be made inside a test body.
    fs::path path = fs::temp_directory_path() /
                    ("robotforms-navmesh-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Also cleared at the start, in case a run that ended early left files under the same name.
    Folder() { fs::remove_all(path); }
    ~Folder() { fs::remove_all(path); }
};

NavigationSystem& LevelNavigation(TestWorld& world, const fs::path& folder) {
    // The folder must be set before the scene loads, because the mesh is looked for and built
    // during the load. An empty path leaves the cache without this call.
    if (!folder.empty()) NavMeshCache::Current().SetFolder(folder);
    RegisterGameScenes(world.engine());
    EXPECT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
    world.Step();
    // The system belongs to the active scene, so the reference must not be used after the world is
    // gone.
    return SceneManager::GetActiveScene().System<NavigationSystem>();
}

NavMeshTiles ReadKept(const fs::path& file, std::uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Decode reports a problem through this text; an empty one means the bytes were accepted for
    // this key.
    std::string fault;
    NavMeshTiles tiles = NavMeshCache::Decode(bytes, key, fault);
    EXPECT_EQ(fault, "");
    return tiles;
}

// The level's navmesh as kept beside the save is the one a fresh build makes, and a
// later run takes it instead of building.
TEST(NavMeshCacheTest, TheLevelsKeptNavmeshEqualsAFreshBuildAndIsTakenNextRun) {
    Folder folder;
    std::uint64_t key = 0;
    fs::path file;
    {
        TestWorld first;
        NavigationSystem& nav = LevelNavigation(first, folder.path);
        ASSERT_TRUE(nav.hasNavMesh());
        key = nav.layoutKey();
        file = NavMeshCache::Current().FileFor(key);
        ASSERT_TRUE(fs::exists(file));
        // The folder started empty, so this first run had nothing to take.
        EXPECT_FALSE(first.Logged("takes the navmesh kept"));
    }
    const NavMeshTiles kept = ReadKept(file, key);
    {
        TestWorld fresh;  // no folder: Recast builds it
        NavigationSystem& nav = LevelNavigation(fresh, {});
        // Equal keys show that both runs saw the same layout; without that, comparing their tiles
        // would mean nothing.
        ASSERT_EQ(nav.layoutKey(), key);
        auto built = NavMeshCache::Current().Find(key);
        ASSERT_NE(built, nullptr);
        // Two empty meshes would also compare equal, so there must be tiles.
        EXPECT_GT(built->tiles.size(), 0u);
        EXPECT_TRUE(*built == kept);
    }
    {
        TestWorld later;
        NavigationSystem& nav = LevelNavigation(later, folder.path);
        EXPECT_TRUE(later.Logged("takes the navmesh kept for its layout"));
        ASSERT_TRUE(nav.hasNavMesh());
        EXPECT_EQ(nav.tileCount(), static_cast<int>(kept.tiles.size()));
        glm::vec3 onMesh;
        EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, onMesh, 5.f));
    }
}

// A ground and one block; where the block stands is the layout.
void Yard(float blockX) {
    GameObject& ground = GameObject::Create("Ground");
    // The ground is 1 thick and centred at -0.5, so its top lies at height 0; the block, 2 high
    // and centred at 1, stands right on it.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({30, 1, 30});
    GameObject& block = GameObject::Create("Block");
    block.transform().SetPosition({blockX, 1, 0});
    block.AddComponent<BoxCollider>().SetSize({4, 2, 4});
    NavigationSystem::BuildOnLoad();
}

// Plays one run with the yard and returns its layout key, from which the tests find the kept file.
std::uint64_t BuildYard(TestWorld& world, const fs::path& folder, float blockX) {
    NavMeshCache::Current().SetFolder(folder);
    world.Load("Yard", [blockX] { Yard(blockX); });
    world.Step();
    NavigationSystem& nav = SceneManager::GetActiveScene().System<NavigationSystem>();
    EXPECT_TRUE(nav.hasNavMesh());
    return nav.layoutKey();
}

TEST(NavMeshCacheTest, AChangedLayoutIsBuiltAfreshAndKeptBesideTheOld) {
    Folder folder;
    std::uint64_t before = 0, after = 0;
    {
        TestWorld world;
        before = BuildYard(world, folder.path, 5.f);
    }
    {
        TestWorld world;
        // Only the block has moved, from 5 to -5, which must be enough to give another key.
        after = BuildYard(world, folder.path, -5.f);
        EXPECT_FALSE(world.Logged("takes the navmesh kept"));
    }
    EXPECT_NE(before, after);
    // A separate cache on the same folder turns the keys into file paths once both worlds are
    // gone. Both files must exist, so the second build did not replace the first.
    NavMeshCache files;
    files.SetFolder(folder.path);
    EXPECT_TRUE(fs::exists(files.FileFor(before)));
    EXPECT_TRUE(fs::exists(files.FileFor(after)));
}

// A kept file that cannot be trusted is said so, not used, and written anew.
struct DamageCase {
    const char* name;
    // Gets the path of the kept file after the world that wrote it has ended.
    void (*damage)(const fs::path& file);
};

class NavMeshCacheDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NavMeshCacheDamageTest, ADamagedKeptNavmeshIsBuiltAgain) {
    Folder folder;
    fs::path file;
    {
        TestWorld world;
        const std::uint64_t key = BuildYard(world, folder.path, 5.f);
        file = NavMeshCache::Current().FileFor(key);
    }
    GetParam().damage(file);
    {
        TestWorld world;
        BuildYard(world, folder.path, 5.f);
        // The second run must both report the bad file and build instead of taking it.
        EXPECT_TRUE(world.Logged("is not usable"));
        EXPECT_FALSE(world.Logged("takes the navmesh kept"));
    }
    {
        TestWorld world;  // the fresh build was kept in its place
        BuildYard(world, folder.path, 5.f);
        EXPECT_TRUE(world.Logged("takes the navmesh kept"));
        EXPECT_FALSE(world.Logged("is not usable"));
    }
}

void Truncate(const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }
void FlipAByte(const fs::path& f) {
    // Opening for reading as well as writing keeps the contents; writing alone would empty the
    // file first.
    std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
    io.put('\x5a');
}
void Empty(const fs::path& f) { fs::resize_file(f, 0); }
void Garbage(const fs::path& f) {
    // The old contents are dropped, and the unnamed stream closes at the end of the statement, so
    // the text is on disk before the next run.
    std::ofstream(f, std::ios::binary | std::ios::trunc) << "not a navmesh at all";
}

// gtest allows only letters, digits and underscores in test names, so the readable names with
// spaces go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Damage, NavMeshCacheDamageTest,
    ::testing::Values(DamageCase{"cut short", Truncate}, DamageCase{"a byte changed", FlipAByte},
                      DamageCase{"empty", Empty}, DamageCase{"another format", Garbage}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace rf::test
