#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A save in a fresh temporary folder, removed with the object.
class TempSave {
  public:
    TempSave()
        : dir_(fs::temp_directory_path() /
               fmt::format("rf-bench-store-{}-{}", getpid(), std::random_device{}())),
          store_(rf::KeyValueStore::OpenFile(dir_ / rf::KeyValueStore::kSaveFileName)) {}
    ~TempSave() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    rf::KeyValueStore& Store() { return *store_; }

  private:
    fs::path dir_;
    std::unique_ptr<rf::KeyValueStore> store_;
};

// One durable write per call, as the game does when a coin is credited.
void BM_SetIntDurable(benchmark::State& state) {
    TempSave save;
    int value = 0;
    for (auto _ : state) save.Store().SetInt("totalGolds", ++value);
    state.SetItemsProcessed(state.iterations());
    if (save.Store().GetInt("totalGolds") != value)
        state.SkipWithError("the last write was not read back");
}
BENCHMARK(BM_SetIntDurable)->UseRealTime();

// Writes spread over many keys, so the table has more than one page.
void BM_SetIntManyKeys(benchmark::State& state) {
    TempSave save;
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back(fmt::format("v{}", i));
    std::size_t next = 0;
    int value = 0;
    // Every write changes the value: SQLite skips writing a row that stays the same.
    for (auto _ : state) {
        save.Store().SetInt(keys[next], ++value);
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntManyKeys)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    TempSave save;
    for (int i = 0; i < 1000; ++i) save.Store().SetInt(fmt::format("v{}", i), i);
    save.Store().SetInt("totalGolds", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(save.Store().GetInt("totalGolds"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->UseRealTime();

void BM_GetIntAbsent(benchmark::State& state) {
    TempSave save;
    for (auto _ : state) benchmark::DoNotOptimize(save.Store().GetInt("UnlockedLevels_Advanced"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntAbsent)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
