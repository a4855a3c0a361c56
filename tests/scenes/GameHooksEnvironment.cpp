#include "scenes/GameHooks.h"

#include <gtest/gtest.h>

namespace rf {
namespace {

// Every game test runs with the upper layers' hooks handed in, as the game runs from
// its first scene on, also where a test builds a scene of its own.
class GameHooksEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallGameHooks(); }
};

const ::testing::Environment* const kGameHooks =
    ::testing::AddGlobalTestEnvironment(new GameHooksEnvironment);

}  // namespace
}  // namespace rf
