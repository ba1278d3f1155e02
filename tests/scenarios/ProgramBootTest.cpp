// The program on the bundled scenes with a fresh data folder: the first boot
// creates the save and the cloud save, the next run loads it in sync, and a
// damaged save file is replaced by its backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Program.h"
#include "support/GameTest.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test starts the whole program in-process, one or more times, and judges a run by the text
// it returns and by the files it leaves under dir. Runs within a test share the same data and
// cloud folders, so each starts from what the earlier ones left and their order is the scenario.
// Between runs a test may damage or delete files to set up the next boot. gtest builds a new
// fixture for every test, so no member carries over from one test to another.
class ProgramBootTest : public testsupport::GameTest {
 protected:
  // Extra arguments go after the defaults, so a test can give --seconds a second time and rely on
  // the later value. A non-zero exit code is recorded as a failure but does not stop the test. The
  // error text is appended after all the normal output, so the result does not show how the two
  // streams interleaved.
  std::string run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--cloud-dir", (dir / "cloud").string(),
                                     "--seed", "1", "--seconds", "15"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    EXPECT_EQ(app::RunProgram(args, out, err), 0) << err.str();
    return out.str() + err.str();
  }
  static bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }
  testsupport::ScratchFolder scratch{"hc-boot", false};
  // Initialised from scratch, so it has to stay declared after it.
  fs::path dir = scratch.path();
};

TEST_F(ProgramBootTest, AFirstBootMakesTheSavesTheNextSyncsAndADamagedSaveComesBackFromItsBackup) {
  std::string first = run();
  EXPECT_TRUE(has(first, "[boot] >>> Initializing First Boot...\t[0]")) << first;
  EXPECT_TRUE(has(first, "[boot] >>> Creating Cloud Save...\t\t[0]")) << first;
  EXPECT_TRUE(has(first, "Cloud OnSavedGameWritten!")) << first;
  EXPECT_TRUE(has(first, "[boot] >>> Starting Game...")) << first;
  EXPECT_TRUE(has(first, "scene 1 active")) << first;
  EXPECT_TRUE(fs::exists(dir / "data" / "qzvt_00.sav"));
  EXPECT_TRUE(fs::exists(dir / "data" / "qzvt_0.bkp"));
  EXPECT_FALSE(fs::exists(dir / "data" / "qzvt_1.bkp"));

  std::string second = run();
  EXPECT_TRUE(has(second, "[boot] >>> Loading Saved Game...\t\t[0]")) << second;
  EXPECT_TRUE(has(second, "[boot] >>> Local-Cloud data sync")) << second;
  EXPECT_FALSE(has(second, "Creating Cloud Save")) << second;
  EXPECT_TRUE(has(second, "scene 1 active")) << second;

  // The temporary stream closes at the end of this statement, so the bad text is on disk before
  // the next run reads it. The backup is left alone, as the third run needs it.
  std::ofstream(dir / "data" / "qzvt_00.sav", std::ios::trunc) << "not a save";
  std::string third = run();
  EXPECT_TRUE(has(third, "[boot] >>> Corrupt Local Save File...")) << third;
  EXPECT_TRUE(has(third, "[boot] >>> Backup Loaded...")) << third;
  EXPECT_FALSE(has(third, "Loading Saved Game")) << third;
  EXPECT_TRUE(has(third, "scene 1 active")) << third;
  std::ifstream restored(dir / "data" / "qzvt_00.sav");
  std::string content((std::istreambuf_iterator<char>(restored)), {});
  std::ifstream backup(dir / "data" / "qzvt_0.bkp");
  // Comparing raw bytes proves the restore without having to decrypt either file.
  EXPECT_EQ(content, std::string((std::istreambuf_iterator<char>(backup)), {}));
}

TEST_F(ProgramBootTest, AReinstallLoadsTheCloudSave) {
  run();
  // Only the local folder goes. The cloud folder stays, so the next run finds no local save but
  // does find a cloud one.
  fs::remove_all(dir / "data");
  std::string out = run();
  EXPECT_TRUE(has(out, "[boot] >>> Initializing First Boot...\t[0]")) << out;
  EXPECT_TRUE(has(out, "[boot] >>> Cloud data loaded")) << out;
  EXPECT_FALSE(has(out, "Creating Cloud Save")) << out;
  EXPECT_TRUE(fs::exists(dir / "data" / "qzvt_00.sav"));
  EXPECT_TRUE(has(out, "scene 1 active")) << out;
}

TEST_F(ProgramBootTest, AFailedCloudOpenCreatesNothing) {
  std::string out = run({"--set", "cloud.fail=open"});
  EXPECT_TRUE(has(out, "[boot] >>> Creating Cloud Save...\t\t[X]")) << out;
  EXPECT_FALSE(fs::exists(dir / "data" / "qzvt_00.sav"));
  EXPECT_TRUE(has(out, "scene 1 active")) << out;
}

TEST_F(ProgramBootTest, OfflineFirstBootWaitsForTheFallback) {
  // The two durations bracket the fallback: still in scene 0 after 8.5 s, in scene 1 by 9.5 s. The
  // second run boots from the start again and does not continue the first.
  std::string out = run({"--offline", "--seconds", "8.5"});
  EXPECT_TRUE(has(out, "[boot] [X]")) << out;
  EXPECT_TRUE(has(out, "scene 0 active")) << out;
  out = run({"--offline", "--seconds", "9.5"});
  EXPECT_TRUE(has(out, "scene 1 active")) << out;
  EXPECT_FALSE(fs::exists(dir / "data" / "qzvt_00.sav"));
}

TEST_F(ProgramBootTest, ThePassPhraseIsASetting) {
  run();
  // The backup was written under the first phrase too, so it cannot rescue this run as it does
  // after mere damage to the save, and the boot goes on to the first-boot path.
  std::string other = run({"--set", "keyWord=Zz9yYx8wWv7uUt6sSr5q"});
  EXPECT_TRUE(has(other, "[boot] >>> Corrupt Local Save File...")) << other;
  EXPECT_TRUE(has(other, "[boot] >>> Initializing First Boot...")) << other;
}

}  // namespace
