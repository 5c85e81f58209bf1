// One preference write and one read on a store file, with full and normal disk sync. The
// game writes on player actions (a purchase, a pick, the end of a match), never per frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder with a profile-sized set of keys, removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(PrefsSync sync) {
    folder_ = fs::temp_directory_path() / ("tilebrawl-bench-" + std::to_string(std::random_device{}()));
    Log::SetConsoleEnabled(false);
    ok_ = PlayerPrefs::Open(folder_, sync);
    Log::SetConsoleEnabled(true);
    for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt("UnlockedHat" + std::to_string(i), i % 2);
    PlayerPrefs::SetInt("Coin", 0);
    PlayerPrefs::SetString("CurrentSkin", "Red");
  }
  ~BenchStore() {
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  bool ok() const { return ok_; }

 private:
  fs::path folder_;
  bool ok_ = false;
};

void BM_PrefsWriteInt(benchmark::State& state) {
  BenchStore store(state.range(0) ? PrefsSync::Full : PrefsSync::Normal);
  if (!store.ok()) state.SkipWithError("no store file");
  int coins = 0;
  for (auto _ : state) {
    if (!PlayerPrefs::SetInt("Coin", ++coins)) state.SkipWithError("write failed");
  }
  state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_PrefsWriteInt)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PrefsReadInt(benchmark::State& state) {
  BenchStore store(PrefsSync::Full);
  if (!store.ok()) state.SkipWithError("no store file");
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("Coin", -1));
}
BENCHMARK(BM_PrefsReadInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsReadString(benchmark::State& state) {
  BenchStore store(PrefsSync::Full);
  if (!store.ok()) state.SkipWithError("no store file");
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetString("CurrentSkin", "Red"));
}
BENCHMARK(BM_PrefsReadString)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb

BENCHMARK_MAIN();
