// Name lookups: every added name finds its value through the table's growth,
// near-miss names find nothing, and a name is added only once.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/NameIndex.h"

namespace platform::base {
namespace {

TEST(NameIndex, EveryNameFindsItsValueAsTheTableGrows) {
  NameIndex index;
  // Names that differ only past the first eight bytes, only in length, or are empty.
  std::vector<std::string> names = {"", "a", "isHitArmL", "isHitArmR", "ForwardAnimMultp", "ForwardAnimMultq",
                                    "ForwardAnimMult", "12345678", "123456789"};
  for (int i = 0; i < 200; ++i) names.push_back("Param" + std::to_string(i));
  for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(index.add(names[i], static_cast<int>(i))) << names[i];
  EXPECT_EQ(index.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(index.find(names[i]), static_cast<int>(i)) << names[i];
  for (const char* missing : {"isHitArm", "isHitArmLL", "forwardAnimMultp", "Param200", "Param-1", " "})
    EXPECT_EQ(index.find(missing), -1) << missing;
}

TEST(NameIndex, ANameIsAddedOnceAndValuesStartAtZero) {
  NameIndex index;
  EXPECT_EQ(index.find("MoveX"), -1);  // empty table
  EXPECT_TRUE(index.add("MoveX", 0));
  EXPECT_FALSE(index.add("MoveX", 5));
  EXPECT_FALSE(index.add("MoveZ", -1));
  EXPECT_EQ(index.find("MoveX"), 0);
  EXPECT_EQ(index.find("MoveZ"), -1);
  EXPECT_EQ(index.size(), 1u);
}

}  // namespace
}  // namespace platform::base
