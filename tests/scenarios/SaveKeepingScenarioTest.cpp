// The program keeps the player's game through what goes wrong around it: runs
// with another pass phrase, a cloud copy it cannot open, a folder at the save
// path, a damaged cloud record and writes cut short by a crash. The save files
// are read back with standard tools (Python's hashlib and openssl).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/Program.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The pass phrase of the interop fixture, so its tool can read our files.
constexpr const char* kFirstPhrase = "TestOnlyPassPhrase20";
constexpr const char* kOtherPhrase = "Zz9yYx8wWv7uUt6sSr5q";
const std::string kTool = std::string(HC_TEST_DIR) + "/platform/base/fixtures/make_save_fixture.sh";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under a folder with its bytes, to see that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = readFile(e.path());
  return files;
}

class SaveKeepingScenarioTest : public testsupport::GameTest {
 protected:

  std::string run(const std::string& phrase, const std::string& cloud, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--data-dir", data.string(), "--cloud-dir", (dir / cloud).string(), "--seed", "1",
                                     "--seconds", "3", "--set", "keyWord=" + std::string(phrase)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    EXPECT_EQ(app::RunProgram(args, out, err), 0) << err.str();
    return out.str() + err.str();
  }
  static bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

  // The store text in a save file, decrypted by the standard tools (with the first pass phrase).
  static std::string standardRead(const fs::path& file) {
    const std::string content = readFile(file);
    if (content.empty()) return "";
    FILE* pipe = popen(("sh '" + kTool + "' --check '" + content + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return "";
    std::string text;
    char buffer[256];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    return pclose(pipe) == 0 ? text : "";
  }
  static bool toolsPresent() { return std::system("command -v python3 openssl base64 od > /dev/null 2>&1") == 0; }

  fs::path save() const { return data / "qzvt_00.sav"; }
  fs::path backup(int i) const { return data / ("qzvt_" + std::to_string(i) + ".bkp"); }

  testsupport::ScratchFolder scratch{"hc-keep", false};
  fs::path dir = scratch.path();
  fs::path data = dir / "data";
};

TEST_F(SaveKeepingScenarioTest, RunsWithAnotherPassPhraseLoseNothing) {
  if (!toolsPresent()) GTEST_SKIP() << "python3 or openssl missing";
  std::string out = run(kFirstPhrase, "cloud");
  ASSERT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[0]")) << out;
  const std::string game = standardRead(save());
  ASSERT_NE(game.find("TimeSaved|"), std::string::npos) << game;
  EXPECT_EQ(standardRead(backup(0)), game);
  const auto localBefore = snapshot(data);
  const auto cloudBefore = snapshot(dir / "cloud");

  // Another pass phrase opens neither the local files nor the cloud copy:
  // nothing is claimed as loaded and nothing is overwritten.
  out = run(kOtherPhrase, "cloud");
  EXPECT_TRUE(has(out, "[boot] >>> Corrupt Local Save File...")) << out;
  EXPECT_TRUE(has(out, "[boot] >>> Corrupt Cloud Save, Kept...")) << out;
  EXPECT_FALSE(has(out, "Cloud data loaded")) << out;
  EXPECT_EQ(snapshot(data), localBefore);
  EXPECT_EQ(snapshot(dir / "cloud"), cloudBefore);

  // Runs that do save under the other pass phrase (each a new cloud account,
  // so each boot commits) set the unreadable files aside before writing.
  for (const char* account : {"other1", "other2", "other3"}) {
    out = run(kOtherPhrase, account);
    EXPECT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[0]")) << out;
  }
  bool kept = false;
  for (auto& e : fs::directory_iterator(data))
    kept = kept || (e.path().filename().string().find(".corrupt-") != std::string::npos &&
                    standardRead(e.path()) == game);
  EXPECT_TRUE(kept);

  // The first pass phrase again, even offline: the player's game is all there.
  out = run(kFirstPhrase, "cloud", {"--offline"});
  EXPECT_TRUE(has(out, "[boot] >>> Backup Loaded...")) << out;
  EXPECT_FALSE(has(out, "First Boot")) << out;
  EXPECT_EQ(standardRead(save()), game);
  out = run(kFirstPhrase, "cloud");
  EXPECT_TRUE(has(out, "[boot] >>> Loading Saved Game...\t\t[0]")) << out;
  EXPECT_TRUE(has(out, "[boot] >>> Local-Cloud data sync")) << out;
  EXPECT_EQ(standardRead(save()), game);
}

// Three saves rotate into the backups, each readable by the standard tools;
// with a folder at the save path the game loads and saves through the backups.
TEST_F(SaveKeepingScenarioTest, BackupsRotateAndAFolderAtTheSavePathBlocksNothing) {
  if (!toolsPresent()) GTEST_SKIP() << "python3 or openssl missing";
  std::vector<std::string> saves;
  for (const char* account : {"a1", "a2", "a3"}) {
    std::string out = run(kFirstPhrase, account);
    ASSERT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[0]")) << out;
    saves.push_back(standardRead(save()));
    ASSERT_FALSE(saves.back().empty());
  }
  EXPECT_EQ(standardRead(backup(0)), saves[2]);
  EXPECT_EQ(standardRead(backup(1)), saves[1]);
  EXPECT_EQ(standardRead(backup(2)), saves[0]);

  fs::remove(save());
  fs::create_directory(save());
  std::string out = run(kFirstPhrase, "a4");
  EXPECT_TRUE(has(out, "[boot] >>> Save File Blocked, Not A File...")) << out;
  EXPECT_TRUE(has(out, "[boot] >>> Backup Loaded...")) << out;
  EXPECT_FALSE(has(out, "First Boot")) << out;
  EXPECT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[0]")) << out;
  const std::string fourth = standardRead(backup(0));
  EXPECT_NE(fourth.find("TimeSaved|"), std::string::npos);
  EXPECT_NE(fourth, saves[2]);
  EXPECT_EQ(standardRead(backup(1)), saves[2]);
  EXPECT_EQ(standardRead(backup(2)), saves[1]);
  EXPECT_TRUE(fs::is_directory(save()));
}

TEST_F(SaveKeepingScenarioTest, ADamagedCloudRecordMendsOnTheNextCommit) {
  run(kFirstPhrase, "cloud");
  const fs::path record = dir / "cloud" / "saves" / "qzvt_00.sav";
  for (auto& e : fs::directory_iterator(record))
    if (e.path().filename().string().rfind("data-", 0) == 0) {
      std::ofstream(e.path(), std::ios::trunc) << "damaged";
    }
  std::string out = run(kFirstPhrase, "cloud");
  EXPECT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[0]")) << out;
  EXPECT_TRUE(fs::exists(dir / "cloud" / "damaged"));
  out = run(kFirstPhrase, "cloud");
  EXPECT_TRUE(has(out, "[boot] >>> Local-Cloud data sync")) << out;

  std::ofstream(record / "meta.json", std::ios::trunc) << "{not json";
  out = run(kFirstPhrase, "cloud");
  EXPECT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[0]")) << out;
  out = run(kFirstPhrase, "cloud");
  EXPECT_TRUE(has(out, "[boot] >>> Local-Cloud data sync")) << out;
}

TEST_F(SaveKeepingScenarioTest, LeftoversOfInterruptedWritesGoAtStartUp) {
  run(kFirstPhrase, "cloud");
  // A pid that cannot be running: beyond the system's limit.
  const std::string dead = "4194399";
  const fs::path record = dir / "cloud" / "saves" / "qzvt_00.sav";
  const std::vector<fs::path> leftovers = {data / (".qzvt_00.sav.tmp-" + dead + "-3"),
                                           data / (".qzvt_0.bkp.tmp-" + dead + "-4"),
                                           record / (".meta.json.tmp-" + dead + "-1")};
  const std::vector<fs::path> others = {data / (".qzvt_00.sav.tmp-" + std::to_string(::getpid()) + "-9"),
                                        data / "notes.tmp-1-2", dir / (".elsewhere.tmp-" + dead + "-1")};
  for (const fs::path& p : leftovers) std::ofstream(p) << "partial";
  for (const fs::path& p : others) std::ofstream(p) << "keep";
  std::string out = run(kFirstPhrase, "cloud");
  for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : others) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(has(out, "Removed a leftover of an interrupted write: " + leftovers[0].string())) << out;
}

}  // namespace
