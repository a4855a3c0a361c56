/*
 * Checks the desktop frame loop of Host and the flush hook of KeyValueStore. The loop calls a
 * frame function until it returns false and then a finishing function once. The hook is static and
 * shared by all stores, so the fixture installs a counter before each test and takes it away
 * afterwards.
 */
#include "platform/device/Host.h"
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace rf::test {
namespace {

namespace fs = std::filesystem;

TEST(HostTest, TheDesktopRunsFramesUntilOneSaysStopThenFinishesOnce) {
    int frames = 0;
    int finished = 0;
    // Starts at -1 so that a finish that never ran cannot pass for one that ran at frame 0.
    int framesAtFinish = -1;
    // The function returns true at frames 1 and 2 and false at 3, so the frame that says stop has
    // still run in full.
    Host::RunFrames([&] { return ++frames < 3; },
                    [&] {
                        ++finished;
                        framesAtFinish = frames;
                    });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(framesAtFinish, 3);
    EXPECT_FALSE(Host::isBrowser());
    EXPECT_TRUE(Host::hasThreads());
    EXPECT_FALSE(Host::pacesFrames());
}

// The browser's save folder is flushed from this hook: it must hear every change that
// is committed on a file, and nothing of a store in memory.
class FlushHookTest : public ::testing::Test {
  protected:
    // The process id and a random number keep test runs side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() /
                   fmt::format("rf-flush-{}-{}", getpid(), std::random_device{}());
    int flushes = 0;

    void SetUp() override { KeyValueStore::SetFlushHook([this] { ++flushes; }); }
    void TearDown() override {
        // The hook captures this fixture, so it must be cleared before the fixture is gone.
        KeyValueStore::SetFlushHook(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(FlushHookTest, EveryCommittedChangeOnAFileIsHeard) {
    auto store = KeyValueStore::OpenFile(dir / "save.db");
    ASSERT_TRUE(store->IsPersistent());
    // Opening the file may flush by itself, so changes are counted from here: three sets, one
    // delete and one delete of everything make 5.
    const int atOpen = flushes;
    EXPECT_TRUE(store->SetInt("Coins", 300));
    EXPECT_TRUE(store->SetFloat("Volume", 0.5f));
    EXPECT_TRUE(store->SetString("Name", "robot"));
    EXPECT_TRUE(store->DeleteKey("Name"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_EQ(flushes - atOpen, 5);
}

TEST_F(FlushHookTest, AStoreInMemoryHasNothingToFlush) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt("Coins", 300);
    store->DeleteAll();
    EXPECT_EQ(flushes, 0);
}

}  // namespace
}  // namespace rf::test
