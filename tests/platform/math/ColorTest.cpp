// Colour interpolation clamps its factor.
#include "platform/math/Color.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Color, LerpClampsFactor) {
  Color a{0, 0, 0, 0}, b{1, 0.5f, 0.25f, 1};
  EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(Color::Lerp(a, b, 3), b);
  EXPECT_EQ(Color::Lerp(a, b, -1), a);
}

}  // namespace
}  // namespace platform
