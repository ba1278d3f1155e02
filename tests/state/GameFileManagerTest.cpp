// The save file and its backups: paths, the corruption test and restore,
// loading, saving with rotation, deleting, and failures reported as such.
#include <gtest/gtest.h>

#include "platform/base/Base64.h"
#include "platform/base/Crypto.h"
#include "platform/base/Utf.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/StateFixture.h"
#include "terminal/PauseGameTerminal.h"

namespace {

using game::GameDataScript;
using testing_state::StateTest;

// The helpers read and write save content with DESEncryption directly, not through the manager.
// What a test sees on disk is then independent of the manager's own loading and checking.
class GameFileManagerTest : public StateTest {
 protected:
  std::string save() { return files().GetMainSaveFile(); }
  std::string backup(int i) { return files().GetBackUpFile(i); }
  // The check is non-fatal because gtest's fatal ones can't be used in a function that returns a
  // value. After a failure the comparison that follows runs on a cleared text.
  std::string decrypt(const std::string& path) {
    std::string text;
    EXPECT_TRUE(game::DESEncryption().TryDecrypt(readFile(path), testing_state::kKeyWord, text)) << path;
    return text;
  }
  std::string encrypted(const std::string& text) { return *game::DESEncryption().Encrypt(text, testing_state::kKeyWord); }
  // The save text with one ciphertext bit flipped such that it still decrypts
  // to valid UTF-8 with good padding (about one flip in a hundred does).
  static std::string silentlyFlipped(const std::string& content) {
    namespace b = platform::base;
    std::optional<b::Bytes> raw = b::Base64Decode(content);
    // 24 bytes are the IV plus two cipher blocks. Shorter or undecodable content is returned
    // unchanged, and so is content for which no flip works. The caller must compare the result
    // with the input to know whether a flip was made.
    if (!raw || raw->size() < 24) return content;
    const b::Bytes iv(raw->begin(), raw->begin() + 8);
    const b::Bytes key = b::Pbkdf2HmacSha1(testing_state::kKeyWord, iv, 1000, 8).data;
    // Starts at bit 64, the first one after the IV. In CBC a flipped ciphertext bit scrambles its
    // own block and flips the same bit in the next one, so most tries give bad text. Bit 77, for
    // example, is byte 9 with mask 32.
    for (std::size_t bit = 8 * 8; bit < raw->size() * 8; ++bit) {
      b::Bytes flipped = *raw;
      flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      b::CryptoResult plain = b::DesCbcDecrypt(key, iv, b::ByteView(flipped).subspan(8));
      // Both conditions are needed: a successful decrypt shows that the padding holds, and the
      // UTF-8 check shows that the scrambled block would pass as text.
      if (plain && b::IsValidUtf8(std::string(plain.data.begin(), plain.data.end()))) return b::Base64Encode(flipped);
    }
    return content;
  }
  // Replaces the marker in the shared store and commits it; other keys in the store go into the
  // same file. The assertion ends this helper only, so the calling test continues after a failed
  // save.
  void saveStore(const std::string& marker) {
    GameDataScript::playerData.SaveString("Marker", marker);
    ASSERT_TRUE(files().SaveGameToLocalFile());
  }
};

TEST_F(GameFileManagerTest, PathsAreInTheDataFolder) {
  EXPECT_EQ(save(), dir.string() + "/qzvt_00.sav");
  EXPECT_EQ(backup(0), dir.string() + "/qzvt_0.bkp");
  EXPECT_EQ(backup(2), dir.string() + "/qzvt_2.bkp");
  EXPECT_EQ(files().keyWord, testing_state::kKeyWord);
}

TEST_F(GameFileManagerTest, ThreeSavesFillTheBackupsNewestFirst) {
  saveStore("first");
  EXPECT_TRUE(exists(backup(0)));
  EXPECT_FALSE(exists(backup(1)));
  saveStore("second");
  EXPECT_TRUE(exists(backup(1)));
  EXPECT_FALSE(exists(backup(2)));
  saveStore("third");
  // Each commit pushes the earlier ones back by one place. After three commits the oldest text
  // stands in backup 2 and the latest in backup 0.
  EXPECT_EQ(decrypt(backup(2)), "Marker|first");
  EXPECT_EQ(decrypt(backup(1)), "Marker|second");
  EXPECT_EQ(decrypt(backup(0)), "Marker|third");
  // Equal bytes, not just equal text: a second encryption would have another IV, so this shows
  // that save and newest backup hold the same encrypted content.
  EXPECT_EQ(readFile(save()), readFile(backup(0)));
  EXPECT_TRUE(platform::Log::Contains(">>> Game Saved: " + save()));
  EXPECT_FALSE(exists(save() + ".NOENC.txt"));  // only inside the editor
}

TEST_F(GameFileManagerTest, SaveFileIsOneBase64Line) {
  saveStore("x");
  std::string content = readFile(save());
  EXPECT_EQ(content.find('\n'), std::string::npos);
  EXPECT_TRUE(platform::base::Base64Decode(content));
}

TEST_F(GameFileManagerTest, OnlyAFileThatDecryptsToValidTextUnderThePassPhraseIsSound) {
  struct Case {
    const char* what;
    std::string content;
    bool good;
  } cases[] = {
      {"good", encrypted("A|1"), true},
      {"empty", "", false},
      {"not Base64", "%%%%", false},
      {"IV only", platform::base::Base64Encode(std::vector<std::uint8_t>(8, 1)), false},
      {"other pass phrase", *game::DESEncryption().Encrypt("A|1", "Zz9yYx8wWv7uUt6sSr5q"), false},
      {"invalid UTF-8 inside", encrypted("A|\xff"), false},
  };
  for (const Case& c : cases) {
    // No commit was made in this test, so no digest stands beside the file and the verdict rests
    // on its content. The last row decrypts with the right key and still fails, because its text
    // isn't valid UTF-8.
    writeFile(save(), c.content);
    EXPECT_EQ(files().CheckFileNotCorrupt(save()), c.good) << c.what;
  }
  EXPECT_FALSE(files().CheckFileNotCorrupt(dir.string() + "/missing.sav"));
}

TEST_F(GameFileManagerTest, ADamagedSaveAndFirstBackupAreMendedFromTheSecondBackup) {
  makeConsoles();
  // The clock is fixed because it names the kept file: 2026-03-04 05:06:07 becomes the suffix
  // 20260304-050607.
  setNow(2026, 3, 4, 5, 6, 7);
  writeFile(save(), "damaged");
  writeFile(backup(0), "also damaged");
  writeFile(backup(1), encrypted("Marker|one"));
  writeFile(backup(2), encrypted("Marker|two"));
  EXPECT_TRUE(files().CheckSaveFileExist());
  // Backups are tried from the newest on. Backup 0 is damaged and passed over, and backup 1 is
  // taken before backup 2, so the text is "one" and not "two".
  EXPECT_EQ(decrypt(save()), "Marker|one");
  EXPECT_EQ(consoleLines("title"), (std::vector<std::string>{"[SYS] Corrupt Local Save File...",
                                                              "[SYS] Unreadable Save Kept: qzvt_00.sav.corrupt-20260304-050607",
                                                              "[SYS] Backup Loaded..."}));
  EXPECT_TRUE(platform::Log::Contains(">>> Corrupt Local Save File..."));
  EXPECT_TRUE(platform::Log::Contains(">>> Backup Loaded..."));
  // The whole repair logs a single error, although two damaged files were met on the way.
  EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 1);
}

TEST_F(GameFileManagerTest, MissingSaveWithAGoodBackupIsRestoredQuietly) {
  makeConsoles();
  writeFile(backup(0), encrypted("Marker|zero"));
  EXPECT_TRUE(files().CheckSaveFileExist());
  EXPECT_EQ(decrypt(save()), "Marker|zero");
  // A missing save isn't treated as a corrupt one: the restore is announced, but no corruption
  // line comes before it and nothing is set aside.
  EXPECT_EQ(consoleLines("title"), (std::vector<std::string>{"[SYS] Backup Loaded..."}));
}

TEST_F(GameFileManagerTest, NoFilesMeansNoSaveAndNothingPrinted) {
  makeConsoles();
  // Cleared after the consoles are made, so that what the set-up logs can't be mistaken for output
  // of the check.
  platform::Log::Clear();
  EXPECT_FALSE(files().CheckSaveFileExist());
  EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(GameFileManagerTest, UnreadableSavesAreSetAsideBeforeAnythingOverwritesThem) {
  makeConsoles();
  setNow(2026, 3, 4, 5, 6, 7);
  writeFile(save(), "damaged");
  writeFile(backup(0), "damaged too");
  writeFile(backup(1), encrypted("Marker|older"));
  EXPECT_TRUE(files().CheckSaveFileExist());  // backup 1 restored over the save, which is kept first
  EXPECT_EQ(readFile(save() + ".corrupt-20260304-050607"), "damaged");
  // This commit would overwrite the damaged backup 0. The restore before it had used backup 1 and
  // left backup 0 where it was, so its bytes have to be set aside now.
  saveStore("fresh");
  EXPECT_EQ(readFile(backup(0) + ".corrupt-20260304-050607"), "damaged too");
  EXPECT_EQ(decrypt(save()), "Marker|fresh");
  EXPECT_EQ(decrypt(backup(1)), "Marker|older");  // the good save before, not the damaged file
  // Both names carry the same time stamp because the clock stands still; the save file's copy is
  // listed ahead of the backup's.
  EXPECT_EQ(files().KeptUnreadableFiles(),
            (std::vector<std::string>{save() + ".corrupt-20260304-050607", backup(0) + ".corrupt-20260304-050607"}));
  EXPECT_EQ(consoleLines("title"),
            (std::vector<std::string>{"[SYS] Corrupt Local Save File...",
                                      "[SYS] Unreadable Save Kept: qzvt_00.sav.corrupt-20260304-050607",
                                      "[SYS] Backup Loaded...",
                                      "[SYS] Unreadable Save Kept: qzvt_0.bkp.corrupt-20260304-050607"}));
  EXPECT_TRUE(platform::Log::Contains(">>> Unreadable save " + save() + " kept as " + save() +
                                      ".corrupt-20260304-050607"));
  // The same bytes are kept once; later commits add nothing.
  saveStore("again");
  EXPECT_EQ(files().KeptUnreadableFiles().size(), 2u);
}

TEST_F(GameFileManagerTest, OnlyTheNewestUnreadableSavesAreKept) {
  // Three rounds more than the limit, each with its own second on the clock so that the kept files
  // get different names. The expected contents fit a limit of 8: rounds 0 to 10 run, 0 to 2 are
  // dropped, and 10 down to 3 remain.
  for (int i = 0; i < game::GameFileManager::kKeptUnreadableFiles + 3; ++i) {
    setNow(2026, 3, 4, 5, 6, i);
    writeFile(save(), "damaged " + std::to_string(i));
    // The damaged file is set aside by the commit itself; no load or check has to run first.
    saveStore("x");
  }
  std::vector<std::string> kept = files().KeptUnreadableFiles();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(game::GameFileManager::kKeptUnreadableFiles));
  EXPECT_EQ(readFile(kept.front()), "damaged 10");
  EXPECT_EQ(readFile(kept.back()), "damaged 3");
}

TEST_F(GameFileManagerTest, AKeptSaveIsRestoredWhenNothingElseOpens) {
  makeConsoles();
  // The name marks this file as unreadable, but its content is good. It is the last source left,
  // since both the save and backup 0 are damaged and no other backup exists.
  writeFile(save() + ".corrupt-20260101-000000", encrypted("Marker|kept"));
  writeFile(save(), "damaged");
  writeFile(backup(0), "damaged too");
  EXPECT_TRUE(files().CheckSaveFileExist());
  EXPECT_EQ(decrypt(save()), "Marker|kept");
  // The kept file is copied, not moved, so it is still there after the restore.
  EXPECT_TRUE(exists(save() + ".corrupt-20260101-000000"));
  std::vector<std::string> title = consoleLines("title");
  // Stops the test here on an empty list, as back() on an empty vector is undefined.
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(title.back(), "[SYS] Backup Loaded...");
}

TEST_F(GameFileManagerTest, AFileLoadsOnceUntilResetAndACorruptOrMissingFileLeavesTheStore) {
  makeConsoles();
  writeFile(save(), encrypted("A|1\nTimeSaved|02/03/2026 10:00:00"));
  files().LoadGameFromFile();
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "1");
  EXPECT_TRUE(files().isFileLoaded);
  // Loaded once until the guard is reset.
  writeFile(save(), encrypted("A|2"));
  // This call returns without reading the file and without a console line, which is why the list
  // at the end has two successes and not three.
  files().LoadGameFromFile();
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "1");
  files().ResetFileLoading();
  files().LoadGameFromFile();
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "2");
  // A corrupt file leaves the store as it was.
  files().ResetFileLoading();
  writeFile(save(), "junk");
  files().LoadGameFromFile();
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "2");
  // A failed load leaves the guard open. The next call, with the file removed, therefore reaches
  // the disk and reports it missing without a reset in between.
  EXPECT_FALSE(files().isFileLoaded);
  std::filesystem::remove(save());
  files().LoadGameFromFile();
  EXPECT_TRUE(platform::Log::Contains(">>> Game File not found: " + save()));
  EXPECT_EQ(consoleLines("mini"),
            (std::vector<std::string>{"LoadGameFromFile Success", ">>> ", "LoadGameFromFile Success", ">>> ",
                                      "LoadGameFromFile Fail, Corrupted", ">>> ", "Game File not found.", ">>> "}));
}

TEST_F(GameFileManagerTest, LoadGameDataChecksRestoresAndLoads) {
  writeFile(save(), "junk");
  writeFile(backup(0), encrypted("A|backup"));
  // Set as if a load had already happened. If LoadGameData did not clear it, the restored backup
  // would be on disk but never reach the store.
  files().isFileLoaded = true;  // a reload resets the guard itself
  GameDataScript::LoadGameData();
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "backup");
}

TEST_F(GameFileManagerTest, CloudBytesLoadTheStoreAndJunkBytesLeaveIt) {
  std::string text = encrypted("A|cloud");
  files().LoadGameFromData(GameDataScript::GetByteArray(text));
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "cloud");
  // The guard is cleared so that an earlier load can't be what keeps the junk out; the store has
  // to survive on the content check.
  files().ResetFileLoading();
  files().LoadGameFromData(GameDataScript::GetByteArray(std::string_view("junk")));
  EXPECT_EQ(GameDataScript::playerData.GetString("A"), "cloud");
}

TEST_F(GameFileManagerTest, SaveReportsToThePauseConsole) {
  makeConsoles();
  saveStore("x");
  EXPECT_EQ(consoleLines("pause"), (std::vector<std::string>{"[SYS] Game Saved"}));
}

TEST_F(GameFileManagerTest, AFailedWriteIsReportedAndKeepsTheOldFiles) {
  makeConsoles();
  // Three commits fill the three backups with different texts, so that any unwanted rotation later
  // shows up as a shifted marker.
  saveStore("first");
  saveStore("second");
  saveStore("old");
  platform::Log::Clear();
  std::string target = save();
  // Returning true makes the step fail. Only writes to the save file are hit, so a backup written
  // before the save's success was known would go through and be noticed below.
  platform::File::SetFaultHook([target](platform::File::WriteStep step, const std::string& path) {
    return step == platform::File::WriteStep::Write && path == target;  // a full disk for the save file only
  });
  GameDataScript::playerData.SaveString("Marker", "new");
  // Three failures in a row, because with three backups a rotation on each one would push out the
  // whole history.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(files().SaveGameToLocalFile());
  // The hook is global to File, so it must be removed before other writes are made.
  platform::File::SetFaultHook({});
  // Failed writes rotate nothing: the whole history is still there.
  EXPECT_EQ(decrypt(save()), "Marker|old");
  EXPECT_EQ(decrypt(backup(0)), "Marker|old");
  EXPECT_EQ(decrypt(backup(1)), "Marker|second");
  EXPECT_EQ(decrypt(backup(2)), "Marker|first");
  EXPECT_TRUE(platform::Log::Contains(">>> Game Save Failed: " + save()));
  EXPECT_FALSE(platform::Log::Contains(">>> Game Saved: "));
  EXPECT_EQ(consoleLines("pause"), (std::vector<std::string>(3, "[SYS] Game Save Failed")));
}

TEST_F(GameFileManagerTest, AFolderAtTheSavePathLoadsAndSavesThroughTheBackup) {
  makeConsoles();
  saveStore("before");
  std::filesystem::remove(save());
  // A folder with the save's name makes the path exist without being a readable file, a state that
  // neither the missing nor the corrupt case covers.
  std::filesystem::create_directory(save());
  EXPECT_TRUE(files().CheckSaveFileExist());
  files().ResetFileLoading();
  files().LoadGameFromFile();
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "before");
  EXPECT_EQ(consoleLines("title"),
            (std::vector<std::string>{"[SYS] Save File Blocked, Not A File...", "[SYS] Backup Loaded..."}));
  EXPECT_TRUE(platform::Log::Contains(">>> Save file blocked: " + save() + " is not a file"));
  // Saving goes on through the backups while the folder is in the way.
  saveStore("after");
  EXPECT_EQ(decrypt(backup(0)), "Marker|after");
  EXPECT_EQ(decrypt(backup(1)), "Marker|before");
  EXPECT_TRUE(std::filesystem::is_directory(save()));
  // The store is emptied first, so "after" can only have come from disk, in this case from backup
  // 0.
  GameDataScript::playerData = game::PlayerData();
  GameDataScript::LoadGameData();
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "after");
}

TEST_F(GameFileManagerTest, ADigestBesideEachSaveCatchesDamageThatStillDecrypts) {
  makeConsoles();
  // A long text leaves many blocks for a silent flip to land in.
  GameDataScript::playerData.SaveString("Filler", std::string(400, 'f'));
  saveStore("good");
  for (const std::string& file : {save(), backup(0)}) {
    ASSERT_TRUE(exists(game::GameFileManager::DigestFile(file))) << file;
  }
  // A flipped bit that still decodes to clean text with good padding: the
  // format check alone passes it.
  writeFile(save(), silentlyFlipped(readFile(save())));
  // Save and backup 0 were byte-identical after the commit. If they still are, the helper found no
  // usable flip and the rest of the test would prove nothing.
  ASSERT_NE(readFile(save()), readFile(backup(0))) << "no silent flip found";
  // Both files must still decrypt, but to different texts: damage that shows only in the content.
  ASSERT_NE(decrypt(save()), decrypt(backup(0)));
  EXPECT_TRUE(files().CheckSaveFileExist());
  // The digest mismatch leads down the same path as an unreadable file: the save is set aside and
  // backup 0 is copied over it.
  EXPECT_EQ(decrypt(save()), decrypt(backup(0)));
  EXPECT_NE(decrypt(save()).find("Marker|good"), std::string::npos);
  EXPECT_EQ(consoleLines("title").front(), "[SYS] Corrupt Local Save File...");
  EXPECT_TRUE(platform::Log::Contains(">>> Save file does not match its digest: " + save()));
  EXPECT_EQ(files().KeptUnreadableFiles().size(), 1u);

  // A save without its digest (made elsewhere, or by an older build) loads as before.
  writeFile(save(), encrypted("Marker|elsewhere"));
  // The old digest belongs to the earlier content and would condemn this file. With no digest
  // beside it, the file is judged by its format alone.
  std::filesystem::remove(game::GameFileManager::DigestFile(save()));
  platform::Log::Clear();
  EXPECT_TRUE(files().CheckSaveFileExist());
  files().ResetFileLoading();
  files().LoadGameFromFile();
  EXPECT_EQ(GameDataScript::playerData.GetString("Marker"), "elsewhere");
  EXPECT_TRUE(consoleLines("title").empty());
}

TEST_F(GameFileManagerTest, NoPassPhraseMeansNoSave) {
  platform::ProjectSettings::current().settings.erase("keyWord");
  // The instance holds the pass phrase in keyWord, so it is dropped; the next call to files() then
  // builds one from settings without the entry.
  game::GameFileManager::ResetInstance();
  EXPECT_FALSE(files().SaveGameToLocalFile());
  EXPECT_FALSE(exists(save()));
  // The settings are shared by the process, so the entry is put back for code that runs after this
  // test.
  platform::ProjectSettings::current().settings["keyWord"] = testing_state::kKeyWord;
}

TEST_F(GameFileManagerTest, EditorBuildsAlsoWriteThePlainCopy) {
  // A process-wide switch, turned off again right after the commit so that no later save leaves a
  // plain copy.
  platform::Application::setIsEditor(true);
  saveStore("plain");
  platform::Application::setIsEditor(false);
  EXPECT_EQ(readFile(save() + ".NOENC.txt"), "Marker|plain");
}

// A kill between the save file and its digest leaves a pair that still checks
// out. The kill is stood for by an exception at the next file created.
TEST_F(GameFileManagerTest, AKillBesideTheDigestRaisesNoAlarm) {
  // Not derived from std::exception, so a handler for ordinary errors wouldn't catch it. Like a
  // real kill, it stops the save midway and surfaces in the test.
  struct Killed {};
  saveStore("old");
  const std::string target = save();
  struct Case {
    const char* what;
    bool afterTheFile;   // killed once the save file is in place, else just before it
    const char* marker;  // what the save file then holds
  } cases[] = {
      {"killed before the file", false, "Marker|old"},
      {"killed after the file", true, "Marker|new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool fileInPlace = false;
    // Returning false lets a step proceed. In the first case the throw comes as the save file is
    // about to be created. In the second, the hook notes the save file's rename and throws at the
    // next creation of whatever file follows, by which time the new save is in place.
    platform::File::SetFaultHook([&](platform::File::WriteStep step, const std::string& path) {
      if (step == platform::File::WriteStep::Rename && path == target) fileInPlace = true;
      if (step == platform::File::WriteStep::Create && (c.afterTheFile ? fileInPlace : path == target)) throw Killed{};
      return false;
    });
    GameDataScript::playerData.SaveString("Marker", "new");
    EXPECT_THROW(files().SaveGameToLocalFile(), Killed);
    platform::File::SetFaultHook({});
    EXPECT_EQ(decrypt(save()), c.marker);
    // Whichever side of the replacement the kill fell on, the digest file must accept what the
    // save now holds. A digest for just one of the two contents would fail one of the rows.
    EXPECT_TRUE(files().CheckFileNotCorrupt(save()));
    // A complete commit brings save and digest back to "old", the state the next row starts from.
    saveStore("old");
  }
  // A damaged file is never taken into the digest file's list.
  writeFile(save(), encrypted("Marker|altered"));
  saveStore("next");
  const std::string digests = readFile(game::GameFileManager::DigestFile(save()));
  // The first line break is the last character, so the file holds one line: after a finished
  // commit there is one digest, and the altered content added none.
  EXPECT_EQ(digests.find('\n'), digests.size() - 1);
  // The altered file has good encryption and valid text but does not match its digest, so the
  // commit sets it aside like any other damaged save.
  EXPECT_EQ(files().KeptUnreadableFiles().size(), 1u);
}

TEST_F(GameFileManagerTest, DeletingFilesReportsHalfASecondLater) {
  makeConsoles();
  writeFile(backup(1), "x");
  writeFile(save(), "x");
  writeFile(game::GameFileManager::DigestFile(save()), "x");
  writeFile(game::GameFileManager::DigestFile(backup(1)), "x");
  GameDataScript::DeleteBackupData();
  GameDataScript::DeleteLocalData();
  EXPECT_FALSE(exists(backup(1)));
  EXPECT_FALSE(exists(save()));
  EXPECT_FALSE(exists(game::GameFileManager::DigestFile(save())));
  EXPECT_FALSE(exists(game::GameFileManager::DigestFile(backup(1))));
  // The files are gone as soon as the calls return; the messages are still waiting at this point.
  EXPECT_TRUE(consoleLines("mini").empty());
  // Runs 0.6 seconds of engine time, just over the half-second delay, so both pending messages
  // appear.
  engine->RunSeconds(0.6f);
  EXPECT_EQ(consoleLines("mini"), (std::vector<std::string>{"1 Backup Deleted!", ">>> ", "Local Save Deleted!", ">>> "}));
  platform::Log::Clear();
  GameDataScript::DeleteBackupData();
  engine->RunSeconds(0.6f);
  // With nothing to delete the call still reports, giving a count of 0.
  EXPECT_EQ(consoleLines("mini"), (std::vector<std::string>{"0 Backup Deleted!", ">>> "}));
}

TEST_F(GameFileManagerTest, ABlankSaveIsEmptyAndABackupCopyCarriesItsDigest) {
  EXPECT_TRUE(files().CreateBlankSaveFile());
  EXPECT_EQ(readFile(save()), "");
  // A source that does not exist makes the copy fail by its return value, not by an exception.
  EXPECT_FALSE(files().CreateLocalSaveBackup(dir.string() + "/none", backup(0)));
  EXPECT_TRUE(files().CreateLocalSaveBackup(save(), backup(0)));
  // The save is empty but present, and reading it still counts as having data.
  EXPECT_TRUE(files().GetEncryptedSaveData());
  // A copy carries its digest: it checks out over a backup that had another.
  saveStore("x");
  saveStore("y");
  // Backup 1 held "x" with the digest for "x". Replacing the content alone would leave "y" beside
  // the wrong digest, and the soundness check below would fail.
  EXPECT_TRUE(files().CreateLocalSaveBackup(save(), backup(1)));
  EXPECT_EQ(decrypt(backup(1)), "Marker|y");
  EXPECT_TRUE(files().CheckFileNotCorrupt(backup(1)));
}

}  // namespace
