// Reading typed settings from their text: what counts as a number, and what
// falls back to the caller's default.
#include <gtest/gtest.h>

#include <climits>
#include "platform/core/ProjectSettings.h"

namespace platform {
namespace {

TEST(ProjectSettingsTest, IntSettingsOutsideIntFallBack) {
  struct Case {
    const char* text;
    int expect;
  } cases[] = {
      {"12", 12},           {"-5", -5},          {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"2147483648", 7},    {"99999999999", 7},  {"-99999999999", 7},     {"99999999999999999999999", 7},
      {"abc", 7},           {"", 7},             {"3.5", 7},
  };
  ProjectSettings s;
  for (auto& c : cases) {
    s.settings["n"] = c.text;
    EXPECT_EQ(s.getInt("n", 7), c.expect) << c.text;
  }
}

}  // namespace
}  // namespace platform
