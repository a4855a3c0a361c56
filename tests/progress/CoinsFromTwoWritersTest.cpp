/*
 * Two forked processes add to the same stored integer in one save file, and the parent then checks
 * that the total holds all their adds. A pipe holds each child back until the parent has finished
 * forking, so that their loops overlap.
 */
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestKit.h"
#include "progress/ProgressRules.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rf {
namespace {

using namespace storetest;

// The game's coin rule on one save from two processes at once: every add counts.
TEST(CoinsFromTwoWritersTest, TwoProcessesAddingCoinsLoseNone) {
    const TempDir dir;
    const fs::path save = dir.Path() / KeyValueStore::kSaveFileName;
    constexpr int kAdds = 800;
    KeyValueStore::OpenFile(save)->SetInt("totalGolds", 100);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A child that kept its own write end open would wait forever below: the read returns
            // 0 only when no process holds that end.
            close(go[1]);
            char byte = 0;
            while (read(go[0], &byte, 1) < 0 && errno == EINTR) {}
            auto store = KeyValueStore::OpenFile(save);
            for (int i = 0; i < kAdds; ++i) AddToStoredInt(*store, "totalGolds", 2);
            _exit(0);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Worked out: 100 + 2 processes * 2 coins * 800 adds = 3300.
    EXPECT_EQ(KeyValueStore::OpenFile(save)->GetInt("totalGolds"), 100 + 2 * 2 * kAdds);
}

}  // namespace
}  // namespace rf
