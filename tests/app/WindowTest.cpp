// The windowed game under a virtual display (Xvfb with Mesa's software OpenGL): it
// opens its window, plays, shows the level and saves its last frame.
#include "support/ProcessRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rf::test::ProcessRun;
using rf::test::RunShell;

// Standard error is left out: the summary is the last line of standard output.
ProcessRun Shell(const std::string& command) { return RunShell(command + " 2>/dev/null"); }

nlohmann::json LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const size_t cut = trimmed.rfind('\n');
    return nlohmann::json::parse(cut == std::string::npos ? trimmed : trimmed.substr(cut + 1),
                                 nullptr, false);
}

class WindowTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("robotforms-window-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // In a sanitized build the leak checker passes over what the system's desktop bus
    // library keeps until the end (SDL opens a connection to it with the video).
    std::string LeakOptions() const {
        const fs::path suppressions = dir / "lsan.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        return "LSAN_OPTIONS=\"$LSAN_OPTIONS:suppressions=" + suppressions.string() + "\" ";
    }
    std::string Game(const std::string& args) const {
        return std::string(ROBOTFORMS_BINARY) + " " + args + " --save-dir '" + dir.string() + "'";
    }
};

TEST_F(WindowTest, AWindowedRunSavesItsLastFrameAsPng) {
    if (Shell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir / "level.png";
    const ProcessRun run =
        Shell(LeakOptions() + "xvfb-run -a -s '-screen 0 1280x720x24' " +
              Game("--scene GamePlay --frames 12 --screenshot '" + shot.string() + "'"));
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json summary = LastLine(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "GamePlay");
    EXPECT_EQ(summary["outcome"], "playing");  // the level report comes with it
    // Bounded by frames, so that a slow machine (or one under emulation) draws them all.
    EXPECT_EQ(summary["frames"].get<int>(), 12);
    EXPECT_GT(summary["seconds"].get<double>(), 0.0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << shot;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) colours.insert(at(x, y));
    // Sky, ground, streets, buildings, the robot's shading, the HUD and its texts.
    EXPECT_GT(colours.size(), 50u);
    // Top row first: the full green health bar is in the top-left corner.
    const auto bar = at(150, 37);
    EXPECT_GT(bar[1], 2 * bar[0]) << "the health bar at the top left";
    EXPECT_GT(bar[1], 2 * bar[2]) << "the health bar at the top left";
    stbi_image_free(pixels);
}

TEST_F(WindowTest, WithoutAUsableDisplayTheGamePlaysHeadless) {
    const ProcessRun run = Shell(LeakOptions() + "env -u WAYLAND_DISPLAY DISPLAY=:4093 " +
                                 Game("--scene GamePlay --seconds 1 --seed 5"));
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json summary = LastLine(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "GamePlay");
    EXPECT_EQ(summary["frames"], 60);  // the headless runner's simulated second
}

// A mistake in a window flag is a usage error naming the flag, not a window of a
// nonsense size; good flags play.
TEST_F(WindowTest, WindowFlagsAreCheckedBeforeAnythingRuns) {
    const std::vector<std::string> bad = {
        "--size 1280",  "--size 0x720",  "--size 1280x-5",          "--size 99999x720",
        "--size 12x34x5", "--every 0 --shots d", "--every soon --shots d", "--shots d",
        "--every 2"};
    for (const std::string& args : bad) {
        const ProcessRun run = Shell("{ " + Game("--headless " + args) + " 2>&1; }");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.out.find(args.substr(0, args.find(' '))), std::string::npos) << run.out;
    }
    const ProcessRun good = Shell(LeakOptions() + Game("--headless --seconds 0.1 --gles --mute "
                                                       "--size 2340x1080 --fullscreen"));
    EXPECT_EQ(good.status, 0) << good.out;
}

// The picture of a shipped scene in each kind of OpenGL: the menu and the level
// render a full frame whose interface sits where the layout puts it and whose 3D
// part is drawn.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Whether some pixel of the region (top row first) passes `test`.
    template <typename Test>
    bool Any(int x0, int y0, int x1, int y1, Test test) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(At(x, y))) return true;
        return false;
    }
    bool Near(int x, int y, std::array<int, 3> colour, int slack = 24) const {
        const auto c = At(x, y);
        for (int i = 0; i < 3; ++i)
            if (std::abs(c[i] - colour[i]) > slack) return false;
        return true;
    }
};

class RenderSmokeTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // The scene's frame after `seconds`, in the OpenGL of the test's parameter.
    Picture Shot(const std::string& scene, double seconds) {
        Picture picture;
        const fs::path shot = dir / (scene + ".png");
        const ProcessRun run = Shell(
            LeakOptions() + "xvfb-run -a -s '-screen 0 1280x720x24' " +
            Game("--scene " + scene + " --seconds " + std::to_string(seconds) + " --mute " +
                 GetParam() + " --screenshot '" + shot.string() + "'"));
        EXPECT_EQ(run.status, 0) << run.out;
        int channels = 0;
        unsigned char* pixels =
            stbi_load(shot.string().c_str(), &picture.width, &picture.height, &channels, 3);
        if (!pixels) {
            ADD_FAILURE() << "no readable PNG at " << shot << "\n" << run.out;
            return picture;
        }
        picture.rgb.assign(pixels,
                           pixels + static_cast<size_t>(picture.width) * picture.height * 3);
        stbi_image_free(pixels);
        return picture;
    }
    void SetUp() override {
        WindowTest::SetUp();
        if (Shell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    }
};

bool White(std::array<int, 3> c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; }

TEST_P(RenderSmokeTest, TheLevelShowsItsInterfaceWhereTheLayoutPutsItOverTheWorld) {
    const Picture p = Shot("GamePlay", 2.5);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_TRUE(p.Near(150, 37, {51, 217, 77})) << "the full health bar at the top left";
    EXPECT_TRUE(p.Near(1185, 30, {38, 89, 191})) << "the pause button at the top right";
    EXPECT_TRUE(p.Any(575, 20, 705, 45, White)) << "the white LEVEL text at the top";
    // The minimap at the top left, under the health bar, draws the level from above:
    // its dark roads (lit from straight above, asphalt shows a mid grey) and its
    // lighter buildings.
    EXPECT_TRUE(p.Any(30, 76, 210, 256, [](auto c) { return c[0] < 95 && c[2] < 100; }));
    EXPECT_TRUE(p.Any(30, 76, 210, 256, [](auto c) { return c[0] > 120 && c[2] > 120; }));
    // The touch joystick at the bottom left, where the thumb rests: its light knob in
    // the middle of the pad, the pad's rim around it, nothing over it.
    EXPECT_TRUE(p.Near(160, 570, {190, 195, 210}, 45)) << "the joystick's knob";
    EXPECT_TRUE(p.Any(45, 560, 60, 580, [](auto c) { return c[0] > 140 && c[1] > 140 && c[2] > 140; }))
        << "the joystick's rim";
    // The world under the interface: the sky over the city, and more than a few
    // colours of lit solids.
    // The top strip: below the horizon the level's ground runs on past its closed
    // edge, so the sky shows only above it.
    EXPECT_TRUE(p.Any(0, 0, 1280, 16, [](auto c) { return c[2] > c[0] + 20 && c[2] > 150; }))
        << "the sky";
    // The player's robot in the middle, framed by the follow camera behind the
    // objective: the steel of its feet just below the panel, lighter than the road.
    EXPECT_TRUE(p.Any(560, 466, 720, 486, [](auto c) {
        return c[0] > 70 && c[1] > 70 && c[2] > 70 && std::abs(c[2] - c[0]) < 20 && std::abs(c[1] - c[0]) < 20;
    })) << "the robot";
    std::set<std::array<int, 3>> colours;
    for (int y = 100; y < 700; y += 5)
        for (int x = 300; x < 1100; x += 5) colours.insert(p.At(x, y));
    EXPECT_GT(colours.size(), 40u);
}

TEST_P(RenderSmokeTest, TheMenuShowsItsTitleAndButtons) {
    const Picture p = Shot("MainMenu", 2.0);
    ASSERT_EQ(p.width, 1280);
    // The gold title at the top (dimmed when the daily reward opens over it), the
    // controls button at the bottom left, and the coins at the top right.
    EXPECT_TRUE(p.Any(380, 80, 900, 130, [](auto c) { return c[0] > 60 && c[0] > 2 * c[2]; }));
    EXPECT_TRUE(p.Any(40, 640, 220, 685, [](auto c) { return c[2] > 2 * c[0] && c[2] > 50; }));
    EXPECT_TRUE(p.Any(1050, 30, 1250, 60, [](auto c) { return c[0] > 60 && c[0] > 2 * c[2]; }));
}

INSTANTIATE_TEST_SUITE_P(OpenGl, RenderSmokeTest, ::testing::Values("", "--gles"),
                         [](const auto& info) {
                             return std::string(info.param[0] ? "OpenGlEs30" : "OpenGl33");
                         });

}  // namespace
