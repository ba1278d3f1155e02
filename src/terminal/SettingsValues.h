// The stored settings string: two-digit fields in row order, separated by ",".
// Fields 0 to 4 are applied to the game; a field that is not a number reads as
// that field's default, so a damaged preference never crashes or gives garbage.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

class MusicManager;
class OSD_toggleButtons;

namespace settings {

inline constexpr int kAppliedFields = 5;

// The value of field `index` of `text`; the default's field when it is absent
// or not a plain number.
int Field(std::string_view text, int index);
// "00" format.
std::string FormatValue(int value);
// Applies one field: render scale, shadow distance, camera and fine aiming
// sensitivity, music volume. Absent targets are skipped.
void Apply(int index, int value, OSD_toggleButtons* controls, MusicManager* music);

}  // namespace settings
}  // namespace game
