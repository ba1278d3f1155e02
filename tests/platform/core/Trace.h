// A shared record of hook calls for the core tests, read back as one line.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/EngineTest.h"

namespace platform::testing_trace {

inline std::vector<std::string>& lines() {
  static std::vector<std::string> l;
  return l;
}
inline void add(const std::string& s) { lines().push_back(s); }
inline void clear() { lines().clear(); }
// "a b c": easy to compare and to read in a failure message.
inline std::string joined() {
  std::string out;
  for (const auto& s : lines()) out += (out.empty() ? "" : " ") + s;
  return out;
}
// Everything recorded since the last call.
inline std::string take() {
  std::string s = joined();
  clear();
  return s;
}

}  // namespace platform::testing_trace

namespace platform {

// A fresh engine per test on the test base, and an empty trace.
class EngineTest : public testsupport::EngineTest {
 protected:
  EngineTest() { testing_trace::clear(); }
  ~EngineTest() override { testing_trace::clear(); }
  Engine engine;
};

}  // namespace platform
