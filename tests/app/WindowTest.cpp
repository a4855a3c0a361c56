// The windowed game under a virtual display (Xvfb with Mesa's software OpenGL): it
// opens its window, plays, shows the level and saves its last frame.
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

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int status;
    std::string out;
};

ProcessRun Shell(const std::string& command) {
    ProcessRun run{-1, {}};
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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
              Game("--scene GamePlay --seconds 2 --screenshot '" + shot.string() + "'"));
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json summary = LastLine(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "GamePlay");
    EXPECT_EQ(summary["outcome"], "playing");  // the level report comes with it
    // Real seconds, not simulated ones.
    EXPECT_GE(summary["seconds"].get<double>(), 2.0);
    EXPECT_GT(summary["frames"].get<int>(), 1);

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

}  // namespace
