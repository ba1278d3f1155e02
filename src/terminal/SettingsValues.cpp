/*
 * Converts between the stored settings text and the values the game uses. Field reads one number
 * with a fallback to the defaults, FormatValue writes a number as row text, and Apply scales a
 * row's whole number and hands it to the renderer, the HUD manager or the music. Nothing is kept
 * between calls.
 */
#include "terminal/SettingsValues.h"

#include <charconv>
#include <cstdio>

#include "platform/base/StringUtil.h"
#include "platform/render/RenderSystem.h"
#include "player/hud/OSD_toggleButtons.h"
#include "state/GameDataScript.h"
#include "world/MusicManager.h"
#include "world/PostProcessingManager.h"

namespace game::settings {

namespace {
// Accepts surrounding blanks but no other extra characters: " 08 " gives 8 and "8x" fails. A
// failed parse may still have written to out, so callers must use the result only on true.
bool ParseInt(std::string_view text, int& out) {
  text = platform::base::Trim(text);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

// For "08,x,10" and index 1, "x" fails to parse and the second default is returned. An index
// outside both lists gives 0.
int Field(std::string_view text, int index) {
  std::vector<std::string> fields = platform::base::Split(text, ',');
  std::vector<std::string> defaults = platform::base::Split(GameDataScript::kDefaultSettings, ',');
  int value = 0;
  if (index >= 0 && static_cast<std::size_t>(index) < fields.size() && ParseInt(fields[static_cast<std::size_t>(index)], value))
    return value;
  if (index >= 0 && static_cast<std::size_t>(index) < defaults.size() &&
      ParseInt(defaults[static_cast<std::size_t>(index)], value))
    return value;
  return 0;
}

std::string FormatValue(int value) {
  char buf[16];
  // Pads to two digits but does not cut: 7 becomes "07" and 100 stays "100".
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

// Rows hold whole numbers, so most settings are stored in tenths: 8 means a factor of 0.8. Shadow
// distance goes the other way, where 8 becomes 80. Other indexes change nothing.
void Apply(int index, int value, OSD_toggleButtons* controls, MusicManager* music) {
  float v = static_cast<float>(value);
  switch (index) {
    case 0: PostProcessingManager::urpAsset().renderScale = v / 10; break;
    case 1: PostProcessingManager::urpAsset().shadowDistance = v * 10; break;
    case 2:
      if (controls) controls->cameraMoveSensitivity = v / 10;
      break;
    case 3:
      if (controls) controls->fineAimingSensitivity = v / 10;
      break;
    case 4:
      if (music) music->SetMusicPlaybackVolume(v / 10);
      break;
    default: break;
  }
}

}  // namespace game::settings
