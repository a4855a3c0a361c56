// The transformation as a player sees it in the window under a virtual display: the
// level is played with the keyboard and mouse through xdotool, and the pictures
// taken while the robot changes into its car show the transformation framed by a
// camera, never the fallback view from above the origin.
#include "support/ProcessRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stb/stb_image.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using rf::test::ProcessRun;
using rf::test::RunShell;

// Pixels of the transformation's glow (the light blue of its effect) in the middle
// of the picture.
int GlowPixels(const fs::path& shot) {
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    if (!rgb) return -1;
    int glow = 0;
    for (int y = height / 4; y < height * 3 / 4; y += 2)
        for (int x = width / 3; x < width * 2 / 3; x += 2) {
            const unsigned char* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            if (p[2] > 220 && p[1] > 190 && p[0] < 200 && p[2] > p[0] + 40) ++glow;
        }
    stbi_image_free(rgb);
    return glow;
}

TEST(TransformationWindowTest, TheKeyTTransformationIsFramedByACamera) {
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (RunShell(std::string("command -v ") + tool + " >/dev/null").status != 0)
            GTEST_SKIP() << tool << " is not installed";
    // The script presses its keys by the wall clock, while the level draws; under an
    // emulator a frame takes seconds and the presses would miss it. The frame-bounded
    // window test covers the emulated build.
    if (std::string(ROBOTFORMS_EMULATOR).size() > 0) GTEST_SKIP() << "timed by the wall clock; not under emulation";
    const fs::path dir = fs::temp_directory_path() /
                         ("robotforms-transformation-" + std::to_string(std::random_device{}()));
    const fs::path shots = dir / "shots";
    fs::create_directories(shots);
    const fs::path suppressions = dir / "lsan.supp";
    FILE* supp = std::fopen(suppressions.string().c_str(), "w");
    ASSERT_NE(supp, nullptr);
    std::fputs("leak:libdbus-1.so\n", supp);
    std::fclose(supp);

    // Once the level draws: OK on the objective, then T turns the robot into its car.
    const fs::path script = dir / "play.sh";
    FILE* play = std::fopen(script.string().c_str(), "w");
    ASSERT_NE(play, nullptr);
    const std::string text =
        std::string(ROBOTFORMS_BINARY) + " --scene GamePlay --seconds 9 --mute --shots '" +
        shots.string() + "' --every 0.25 --save-dir '" + dir.string() + "' > '" +
        (dir / "log.txt").string() + "' 2>&1 &\n" +
        "game=$!\n"
        "for i in $(seq 300); do [ -e '" + (shots / "shot-0008.png").string() +
        "' ] && break; sleep 0.1; done\n"
        "xdotool mousemove 640 421 click 1\n"
        "sleep 0.3\n"
        "xdotool key t\n"
        "wait $game\n";
    std::fputs(text.c_str(), play);
    std::fclose(play);
    const ProcessRun run =
        // The leak check's tracer can fault at exit when it stops the software
        // renderer's many threads on a loaded machine; the windowed run's leaks are
        // checked by the window test, so here only the pictures and the log count.
        RunShell("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" LSAN_OPTIONS=\"$LSAN_OPTIONS:suppressions=" +
              suppressions.string() + "\" xvfb-run -a -s '-screen 0 1280x720x24' sh '" + script.string() + "' 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;

    int framed = 0, taken = 0;
    for (const auto& entry : fs::directory_iterator(shots)) {
        ++taken;
        if (GlowPixels(entry.path()) > 1500) ++framed;
    }
    EXPECT_GT(taken, 20);
    EXPECT_GE(framed, 3) << "the transformation fills the middle of several pictures";
    const ProcessRun log = RunShell("cat '" + (dir / "log.txt").string() + "'");
    EXPECT_EQ(log.out.find("no camera in the scene"), std::string::npos) << log.out;
    fs::remove_all(dir);
}

}  // namespace
