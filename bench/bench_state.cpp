// The save store and the save commit: lookups, writes and removals on small
// and large stores, the store text both ways at 1 MiB, and a full commit
// (encrypt, rotate the backups, write, push to the cloud stand-in) against
// the encryption alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/services/CloudServices.h"
#include "state/DESEncryption.h"
#include "state/GameDataScript.h"
#include "state/GameFileManager.h"
#include "state/GameStateReset.h"
#include "state/PlayerData.h"

namespace {

using game::GameDataScript;
using game::PlayerData;

constexpr const char* kPass = "BenchOnlyPassPhrase2";  // a throwaway 20-letter value

std::string keyOf(int i) { return "TRNSFRM-BODY-" + std::to_string(i); }

PlayerData makeStore(int entries) {
  PlayerData store;
  for (int i = 0; i < entries; ++i) store.SaveString(keyOf(i), "(12.500, 0.250, -3.000)+(0.000, 0.000, 0.000, 1.000)");
  return store;
}

// About 1 MiB of store text.
const std::string& megabyteText() {
  static const std::string text = [] {
    PlayerData store;
    for (int i = 0; store.GetAllDataString().size() < (1u << 20) && i < 1'000'000; i += 1000)
      for (int j = i; j < i + 1000; ++j) store.SaveString(keyOf(j), "(12.500, 0.250, -3.000)+(0.000, 0.000, 0.000, 1.000)");
    return store.GetAllDataString();
  }();
  return text;
}

// The keys a run looks up: 100 keys spread evenly over the store, so both
// store sizes touch the same amount of data and only the store size differs.
std::vector<std::string> spreadKeys(int entries) {
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back(keyOf(i * entries / 100));
  return keys;
}

void BM_StoreGet(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  PlayerData store = makeStore(n);
  std::vector<std::string> keys = spreadKeys(n);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetString(keys[i], "NODATA"));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_StoreGet)->Arg(100)->Arg(20000);

// Every key of the store in turn: on the large store this mostly measures
// memory, not the lookup.
void BM_StoreGetEveryKey(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  PlayerData store = makeStore(n);
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(keyOf((i * 7919) % n));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetString(keys[i], "NODATA"));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_StoreGetEveryKey)->Arg(100)->Arg(20000);

void BM_StoreSave(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  PlayerData store = makeStore(n);
  std::vector<std::string> keys = spreadKeys(n);
  std::size_t i = 0;
  for (auto _ : state) {
    store.SaveString(keys[i], "0,100,0,0,0,0");
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_StoreSave)->Arg(100)->Arg(20000);

void BM_StoreRemove(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  PlayerData store = makeStore(n);
  std::vector<std::string> keys = spreadKeys(n);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.RemoveString(keys[i]));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_StoreRemove)->Arg(100)->Arg(20000);

void BM_StoreTextWrite1MiB(benchmark::State& state) {
  PlayerData store;
  store.LoadFileData(megabyteText());
  for (auto _ : state) benchmark::DoNotOptimize(store.GetAllDataString());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(megabyteText().size()));
}
BENCHMARK(BM_StoreTextWrite1MiB);

void BM_StoreTextParse1MiB(benchmark::State& state) {
  PlayerData store;
  for (auto _ : state) store.LoadFileData(megabyteText());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(megabyteText().size()));
}
BENCHMARK(BM_StoreTextParse1MiB);

void BM_Encrypt1MiB(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(game::DESEncryption().Encrypt(megabyteText(), kPass));
}
BENCHMARK(BM_Encrypt1MiB)->Unit(benchmark::kMillisecond);

// The local half of a commit: encrypt, rotate the backups, write.
void BM_LocalSave1MiB(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("hc-bench-local-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  platform::ProjectSettings::current().settings["keyWord"] = kPass;
  platform::Application::setPersistentDataPath(dir.string());
  game::ResetGameState();
  GameDataScript::LoadSavedData(megabyteText());
  for (auto _ : state) benchmark::DoNotOptimize(game::GameFileManager::Instance().SaveGameToLocalFile());
  game::ResetGameState();
  fs::remove_all(dir);
}
BENCHMARK(BM_LocalSave1MiB)->Unit(benchmark::kMillisecond);

// A whole commit of the 1 MiB store, through to the cloud stand-in's answer.
void BM_Commit1MiB(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("hc-bench-state-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  auto& settings = platform::ProjectSettings::current().settings;
  settings["keyWord"] = kPass;
  settings["cloudDir"] = (dir / "cloud").string();
  platform::Application::setPersistentDataPath((dir / "data").string());
  game::ResetGameState();
  {
    platform::Engine engine;
    game::GameFileManager& files = game::GameFileManager::Instance();
    bool signedIn = false;
    files.Authenticate([&] { signedIn = true; });
    for (int i = 0; i < 20 && !signedIn; ++i) engine.Frame();
    GameDataScript::LoadSavedData(megabyteText());
    auto* cloud = engine.module<platform::CloudServices>();
    for (auto _ : state) {
      GameDataScript::SavePlayerDataCommit();
      while (cloud->pendingAnswers() > 0) engine.Frame();
    }
  }
  game::ResetGameState();
  fs::remove_all(dir);
}
BENCHMARK(BM_Commit1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
