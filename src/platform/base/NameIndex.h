// Names to small numbers, for lookups by name on hot paths (an animator's
// parameters are looked up by name several times per robot per frame). One
// flat, open-addressed table: a lookup is a short hash, one or two slot reads
// and one compare, with no division and no pointer chasing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::base {

class NameIndex {
 public:
  // Values are from 0 up. False (and nothing changes) when the name is there
  // already or the value is negative.
  bool add(std::string_view name, int value);
  // The value added under `name`, or -1.
  int find(std::string_view name) const;
  size_t size() const { return names_.size(); }

 private:
  struct Slot {
    uint32_t tag = 0;    // upper hash bits, to skip most compares
    int32_t entry = -1;  // place in names_/values_, -1 for an empty slot
  };
  static uint64_t hash(std::string_view name);
  void grow();

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::vector<std::string> names_;
  std::vector<int> values_;
};

}  // namespace platform::base
