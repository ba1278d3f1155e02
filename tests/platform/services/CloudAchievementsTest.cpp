// Cloud stand-in achievements, leaderboards and their views.
#include <gtest/gtest.h>

#include "CloudTestUtil.h"

namespace platform {
namespace {

using testing::Answer;
using testing::CloudTest;

// Sends achievement and score requests to the cloud service and checks the answers, the account
// files and the lines the views write to the log. The helpers turn callback requests into plain
// bool calls: each passes a recorder for a local Answer and awaits it before returning, so the
// callback's target is still alive when the answer comes. Requests need a signed-in player, so
// tests sign in first unless they are checking the refusal. Failures are arranged through guarded
// settings or by writing damaged files into the account folder.
class CloudAchievementsTest : public CloudTest {
 protected:
  bool unlock(const std::string& id) {
    Answer<bool> a;
    services().UnlockAchievement(id, recorder(a));
    return await(a).value;
  }
  bool increment(const std::string& id, int steps) {
    Answer<bool> a;
    services().IncrementAchievement(id, steps, recorder(a));
    return await(a).value;
  }
  bool post(const std::string& board, std::int64_t score) {
    Answer<bool> a;
    services().PostScore(board, score, recorder(a));
    return await(a).value;
  }
};

TEST_F(CloudAchievementsTest, AchievementsAndScoresPersistInTheAccount) {
  ASSERT_TRUE(signIn().value);
  EXPECT_TRUE(unlock("ach_first_boot"));
  // Unlocking again is a success, not an error.
  EXPECT_TRUE(unlock("ach_first_boot"));
  EXPECT_TRUE(increment("ach_walker", 3));
  // Steps add up across requests, 3 + 2 = 5, and the achievement still stays locked.
  EXPECT_TRUE(increment("ach_walker", 2));
  EXPECT_TRUE(post("lb_high_jump", 1250));
  // A lower score is accepted, but the best remains 1250.
  EXPECT_TRUE(post("lb_high_jump", 900));
  // This score does not fit in 32 bits, so it shows that the full 64-bit value survives storage.
  EXPECT_TRUE(post("lb_time", 5000000000LL));

  // A new session makes the views below show what was stored in the account, not what the earlier
  // session held.
  newSession();
  ASSERT_TRUE(signIn().value);
  // Cleared after signing in, because the log is compared line by line with what the four views
  // write.
  Log::Clear();
  services().ShowAchievements();
  services().ShowAllLeaderboards();
  services().ShowLeaderboard("lb_high_jump");
  services().ShowLeaderboard("lb_none");
  std::vector<std::string> lines;
  for (const auto& l : Log::Lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Cloud: achievements view (2)",
                       "Cloud:   ach_first_boot: unlocked, 0 steps",
                       "Cloud:   ach_walker: locked, 5 steps",
                       "Cloud: all-leaderboards view (2)",
                       "Cloud:   lb_high_jump: best 1250",
                       "Cloud:   lb_time: best 5000000000",
                       "Cloud: leaderboard view 'lb_high_jump': best 1250",
                       "Cloud: leaderboard view 'lb_none': no scores",
                   }));
}

TEST_F(CloudAchievementsTest, RequestsFailInEveryFailureMode) {
  const std::pair<const char*, std::function<bool()>> requests[] = {
      {"unlock", [&] { return unlock("a"); }},
      {"increment", [&] { return increment("a", 1); }},
      {"score", [&] { return post("b", 1); }},
  };
  // The signed-out mode arranges nothing and relies on the test starting without a player, so it
  // has to stay first; the sign-in happens once its pass is over.
  const std::pair<const char*, std::function<void(const std::string&)>> modes[] = {
      {"signed out", [](const std::string&) {}},
      {"offline", [&](const std::string&) { guard.set("cloud.offline", "true"); }},
      {"fail listed", [&](const std::string& op) { guard.set("cloud.fail", "open," + op); }},
      {"no account folder", [&](const std::string&) { guard.set("cloudDir", ""); }},
  };
  bool signedIn = false;
  for (const auto& [mode, arrange] : modes) {
    for (const auto& [op, request] : requests) {
      SCOPED_TRACE(std::string(mode) + " / " + op);
      arrange(op);
      EXPECT_FALSE(request());
      // Every setting is restored after each request, so that the next mode fails for its own
      // reason only.
      guard.set("cloud.offline", "false");
      guard.set("cloud.fail", "");
      guard.set("cloudDir", cloud.path());
    }
    if (!signedIn) signedIn = signIn().value;
  }
  // Refused requests must leave no files behind, not even empty ones.
  EXPECT_FALSE(std::filesystem::exists(cloud.file("achievements.json")));
  EXPECT_FALSE(std::filesystem::exists(cloud.file("leaderboards.json")));
}

TEST_F(CloudAchievementsTest, BadRequestsAndBadAccountFilesFail) {
  ASSERT_TRUE(signIn().value);
  EXPECT_FALSE(unlock(""));
  // Steps must be positive: zero and negative counts are both refused.
  EXPECT_FALSE(increment("a", 0));
  EXPECT_FALSE(increment("a", -2));
  EXPECT_FALSE(post("", 10)) << "a score needs a board";

  const struct {
    const char* file;
    const char* content;
  } bad[] = {
      {"achievements.json", "not json"},
      {"achievements.json", "{\"a\": {\"unlocked\": \"yes\", \"steps\": 1}}"},
      {"achievements.json", "{\"a\": 3}"},
      {"leaderboards.json", "{\"b\": \"high\"}"},
      {"leaderboards.json", "[1]"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.content);
    // Both files are removed so that just the one written next is damaged.
    std::filesystem::remove(cloud.file("achievements.json"));
    std::filesystem::remove(cloud.file("leaderboards.json"));
    ASSERT_TRUE(File::WriteAllText(cloud.file(c.file), c.content));
    const bool achievements = std::string(c.file) == "achievements.json";
    EXPECT_FALSE(achievements ? unlock("a") : post("b", 1));
    EXPECT_FALSE(achievements ? increment("a", 1) : post("b", 2));
    // A file that cannot be read is not replaced by a fresh one, so the player's data stays there
    // to be recovered.
    EXPECT_EQ(File::ReadAllText(cloud.file(c.file)).value_or("?"), c.content) << "left as found";
    Log::Clear();
    achievements ? services().ShowAchievements() : services().ShowAllLeaderboards();
    EXPECT_TRUE(Log::Contains("view cannot read the account"));
  }
}

TEST_F(CloudAchievementsTest, ViewsNeedASignedInPlayerOnline) {
  services().ShowAchievements();
  services().ShowLeaderboard("b");
  services().ShowAllLeaderboards();
  // Each of the three views warns once when nobody is signed in.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
  ASSERT_TRUE(signIn().value);
  guard.set("cloud.offline", "true");
  Log::Clear();
  services().ShowAllLeaderboards();
  EXPECT_TRUE(Log::Contains("not available offline"));
}

}  // namespace
}  // namespace platform
