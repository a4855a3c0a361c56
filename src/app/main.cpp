/*
 * Turns the command line into one run and its exit code. Options are parsed, a replay is loaded
 * and its values laid over them, and then help, version or a store command ends the program early.
 * Otherwise the game runs in a window or headless, and its summary is printed as one line of JSON
 * on standard output, while usage and input errors go to standard error.
 */
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/RunInput.h"
#include "app/StopSignal.h"
#include "app/WindowedRunner.h"
#include "platform/device/Host.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreCommand.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelReport.h"
#include "scenes/MenuReport.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    using namespace rf;
    InstallStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "robotforms: " << parsed.error << " (see robotforms --help)\n";
        return kExitUsage;
    }
    RunInput input;
    std::string inputError;
    // The autopilot's lines go to standard output ahead of the summary line.
    if (!input.Prepare(parsed.options, [](const std::string& line) { std::cout << line << std::endl; },
                       inputError)) {
        std::cerr << "robotforms: " << inputError << "\n";
        return kExitFailure;
    }
    const Options options = input.Adjust(parsed.options);
    if (options.help) {
        std::cout << UsageText(StartSceneName(), GameSceneNames());
        return kExitOk;
    }
    if (options.version) {
        std::cout << VersionText() << "\n";
        return kExitOk;
    }
    if (!options.command.empty()) {
        // The first word is "store" itself, so only the words after it are passed on.
        const std::vector<std::string> words(options.command.begin() + 1, options.command.end());
        const auto saveDir =
            options.saveDir.empty() ? KeyValueStore::DefaultSaveDir() : options.saveDir;
        return RunStoreCommand(words, saveDir, std::cout, std::cerr);
    }

    Host::KeepSaves();
    const bool windowed = !options.headless && Host::hasDisplay();
    if (!options.headless && !windowed) Log::Info("no display; playing headless");
    // Set after the line above, so the Warning threshold chosen here cannot filter that message
    // out.
    Log::SetMinimumLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    SessionReport report;
    // Scene keys are merged into the session's summary and replace entries of the same name.
    report.extend = [](nlohmann::json& summary) { summary.update(SceneReport()); };
    report.ended = [] { return LevelHasEnded(); };
    // The report only points at input, which must therefore outlive the run.
    report.input = &input;
    RunResult result = windowed ? RunWindowed(options, report) : RunHeadless(options, report);
    if (const int signal = StopSignal(); signal != 0) {
        result.summary["stopped_by"] = signal == SIGINT ? "SIGINT" : "SIGTERM";
        // SIGINT (2) gives 130 and SIGTERM (15) gives 143, but a run that already failed keeps its
        // own code.
        if (result.exitCode == kExitOk) result.exitCode = 128 + signal;
    }
    std::cout << result.summary.dump() << std::endl;
    return result.exitCode;
}
