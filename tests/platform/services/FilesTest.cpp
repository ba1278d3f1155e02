// Files: byte-exact reads and writes, atomic replacement under every failing
// step, copies and deletes that report instead of throwing.
#include <gtest/gtest.h>

#include "ServicesTestUtil.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "support/EngineTest.h"

namespace platform {
namespace {

using testing::ScratchDir;
using testing::SettingsGuard;

// Runs File against a scratch folder and checks three things after a call: the returned value,
// what is on disk and what was logged. Failures are injected through File::SetFaultHook, whose
// callback is asked at each write step and makes that step fail by returning true. The hook stays
// installed until it is replaced, so a test has to clear it with an empty function before a write
// that should succeed. Log counts add up as well, which is why loops that count per case clear the
// log first.
class FilesTest : public testsupport::EngineTest {
 protected:
  ScratchDir dir;
  SettingsGuard guard;
};

TEST_F(FilesTest, WritesAndReadsBytesExactly) {
  // The explicit length of 10 keeps the bytes after the NUL; built from the bare literal the
  // string would end at "nul". The line endings and the leading byte order mark must come back
  // untranslated.
  const std::string cases[] = {"", "one line", "two\nlines\r\n", std::string("nul\0inside", 10),
                               "\xEF\xBB\xBFkept mark", std::string(300000, 'x')};
  const std::string path = dir.file("f.txt");
  // Every case replaces the file of the one before. The 10 bytes with the NUL follow 11 bytes of
  // text, so a write that did not shorten the file would leave one byte over.
  for (const auto& text : cases) {
    ASSERT_TRUE(File::WriteAllText(path, text));
    auto back = File::ReadAllText(path);
    // An empty file must give a present but empty string, which is distinct from the missing value
    // of a failed read.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
  }
  EXPECT_EQ(dir.entries(), std::set<std::string>{"f.txt"}) << "no temporary file is left behind";
}

TEST_F(FilesTest, FailedWriteAtAnyStepLeavesTheOldFileIntact) {
  const std::string path = dir.file("save.sav");
  ASSERT_TRUE(File::WriteAllText(path, "old content"));
  const File::WriteStep steps[] = {File::WriteStep::Create, File::WriteStep::Write, File::WriteStep::Flush,
                                   File::WriteStep::Rename};
  for (auto failing : steps) {
    SCOPED_TRACE(static_cast<int>(failing));
    Log::Clear();
    // The hook is given the final path at every step, even while a temporary file is being
    // written, so comparing with path is enough to pick out this write.
    File::SetFaultHook([&](File::WriteStep step, const std::string& target) {
      return step == failing && target == path;
    });
    EXPECT_FALSE(File::WriteAllText(path, "new content that never lands"));
    EXPECT_EQ(File::ReadAllText(path).value_or("?"), "old content");
    // Whichever step fails, the temporary file has to be gone as well.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"save.sav"});
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  }
  // The hook refers to the loop variable, which has ended by now, so it must be removed before the
  // next write.
  File::SetFaultHook({});
  EXPECT_TRUE(File::WriteAllText(path, "new"));
  EXPECT_EQ(File::ReadAllText(path).value_or("?"), "new");
}

TEST_F(FilesTest, ReportsWritesThatCannotHappen) {
  std::filesystem::create_directory(dir.file("folder"));
  // In turn: a parent folder that does not exist, a target that is a folder, and an empty path.
  const std::string cases[] = {dir.file("missing/f.txt"), dir.file("folder"), ""};
  for (const auto& path : cases) {
    Log::Clear();
    EXPECT_FALSE(File::WriteAllText(path, "x")) << path;
    EXPECT_TRUE(Log::Contains("Cannot write")) << path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
}

TEST_F(FilesTest, ExistsOnlyForFiles) {
  ASSERT_TRUE(File::WriteAllText(dir.file("a"), "x"));
  EXPECT_TRUE(File::Exists(dir.file("a")));
  EXPECT_FALSE(File::Exists(dir.file("b")));
  EXPECT_FALSE(File::Exists(dir.path()));
  EXPECT_FALSE(File::Exists(""));
}

TEST_F(FilesTest, ReadOfAMissingFileIsReportedNotThrown) {
  EXPECT_FALSE(File::ReadAllText(dir.file("nothing")));
  EXPECT_FALSE(File::ReadAllText(dir.path()));
  EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}

TEST_F(FilesTest, CopyHonoursOverwriteAndIsAtomic) {
  const std::string from = dir.file("qzvt_00.sav"), to = dir.file("qzvt_0.bkp");
  ASSERT_TRUE(File::WriteAllText(from, std::string("save\0bytes", 10)));

  EXPECT_TRUE(File::Copy(from, to, false));
  EXPECT_EQ(File::ReadAllText(to), File::ReadAllText(from));

  ASSERT_TRUE(File::WriteAllText(to, "older backup"));
  EXPECT_FALSE(File::Copy(from, to, false)) << "an existing target needs overwrite";
  EXPECT_EQ(File::ReadAllText(to).value_or("?"), "older backup");

  // Rename is the last of the steps, so the new content is already written when it fails; the old
  // backup survives because nothing touches the target earlier.
  File::SetFaultHook([](File::WriteStep step, const std::string&) { return step == File::WriteStep::Rename; });
  EXPECT_FALSE(File::Copy(from, to, true));
  EXPECT_EQ(File::ReadAllText(to).value_or("?"), "older backup");
  File::SetFaultHook({});

  EXPECT_TRUE(File::Copy(from, to, true));
  EXPECT_EQ(File::ReadAllText(to), File::ReadAllText(from));
  // Opening the target for writing before reading the source would empty the file here.
  EXPECT_TRUE(File::Copy(to, to, true)) << "a copy onto itself keeps the content";
  EXPECT_EQ(File::ReadAllText(to), File::ReadAllText(from));

  EXPECT_FALSE(File::Copy(dir.file("missing"), to, true));
  EXPECT_EQ(File::ReadAllText(to), File::ReadAllText(from));
}

TEST_F(FilesTest, DeleteRemovesFilesAndToleratesMissingOnes) {
  ASSERT_TRUE(File::WriteAllText(dir.file("a"), "x"));
  EXPECT_TRUE(File::Delete(dir.file("a")));
  EXPECT_FALSE(File::Exists(dir.file("a")));
  // A file that is already gone counts as deleted and logs no error, so callers need not check
  // Exists first.
  EXPECT_TRUE(File::Delete(dir.file("a")));
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);

  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_FALSE(File::Delete(dir.file("folder")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
}

}  // namespace
}  // namespace platform
